#!/usr/bin/env python3
"""Expected figures for RsiTest.cpp, worked out apart from the program.

Every figure is computed in exact decimal arithmetic (60 digits) on the very
double the test passes in, from the published equations written out afresh
here, then rounded once to the nearest double. The orderings (highest first,
ties in the order entered) and the running sums of efforts and hours are
done here too, so that a fault in the program's COSI or CUSI cannot carry
over into what it is checked against.

    python3 rsi_expected.py > RsiExpected.inc      # write the table
    python3 rsi_expected.py --check RsiExpected.inc  # fail when it is stale
"""
import math
import sys
from decimal import Decimal, getcontext

getcontext().prec = 60

# The breaks are compared with the doubles the program holds (0.4 and 0.05
# lie a hair above their decimal values), so that a case at a break falls on
# the same side here as there.


def dec(x):
    return Decimal(x)  # a float converts exactly


def IM(i):
    i = dec(i)
    if i <= dec(0.4):
        return 30 * i**3 - Decimal("15.6") * i**2 + 13 * i + Decimal("0.4")
    return 36 * i**3 - Decimal("33.3") * i**2 + Decimal("24.77") * i - Decimal("1.86")


def EM(e):
    e = dec(e)
    if e <= 90:
        return Decimal("0.10") + Decimal("0.25") * e
    return Decimal("0.00334") * e ** Decimal("1.96")


def DM(d):
    d = dec(d)
    if d <= 60:
        return Decimal("0.45") + Decimal("0.31") * d
    return Decimal("19.17") * d.ln() - Decimal("59.44")


def PM(posture, x):
    x = dec(x)
    if posture == "Flexion":
        return Decimal("1.2") * (Decimal("0.009") * x).exp() - Decimal("0.2")
    if x <= 30:
        return Decimal(1)
    return 1 + Decimal("0.00028") * (x - 30) ** 2


def HM(h):
    h = dec(h)
    if h <= dec(0.05):
        return Decimal("0.20")
    return Decimal("0.042") * h + Decimal("0.090") * h.ln() + Decimal("0.477")


def highest_first(scores):
    # sorted() is stable: equal scores stay in the order entered.
    return sorted(range(len(scores)), key=lambda k: -scores[k])


def cosi(subtasks, hours):
    rsi = [IM(i) * EM(e) * DM(d) * PM(p, x) * HM(hours) for (i, e, d, p, x) in subtasks]
    order = highest_first(rsi)
    total = rsi[order[0]]
    efforts = [dec(s[1]) for s in subtasks]
    for n in range(1, len(order)):
        k = order[n]
        before = sum(efforts[j] for j in order[:n])
        firsi = rsi[k] / EM(efforts[k])
        total += firsi * (EM(before + efforts[k]) - EM(before))
    return rsi, order, total


def cusi(tasks):
    scored = [cosi(subtasks, hours) for (hours, subtasks) in tasks]
    cosis = [s[2] for s in scored]
    order = highest_first(cosis)
    hours = [dec(t[0]) for t in tasks]
    total = cosis[order[0]]
    for n in range(1, len(order)):
        k = order[n]
        before = sum(hours[j] for j in order[:n])
        total += cosis[k] / HM(hours[k]) * (HM(before + hours[k]) - HM(before))
    return scored, order, total


def lit(x):
    """A double as a C++ literal that reads back as the same double."""
    text = repr(float(x))
    return text if ("." in text or "e" in text) else text + ".0"


def up(x):
    return math.nextafter(x, math.inf)


def down(x):
    return math.nextafter(x, -math.inf)


MULTIPLIERS = {
    "Intensity": (lambda v: IM(v), [0.0, 0.1, 0.3, down(0.4), 0.399, 0.4, up(0.4), 0.401, 0.7, 1.0]),
    "Efforts": (lambda v: EM(v), [0.5, 10.0, 89.9, down(90.0), 90.0, up(90.0), 90.1, 120.0, 300.0]),
    "Duration": (lambda v: DM(v), [0.1, 2.0, 59.9, 60.0, up(60.0), 60.1, 120.0, 600.0]),
    "Flexion": (lambda v: PM("Flexion", v), [0.0, 15.0, 30.0, 45.0, 90.0]),
    "Extension": (lambda v: PM("Extension", v), [0.0, 20.0, 29.9, 30.0, up(30.0), 30.1, 45.0, 90.0]),
    "Hours": (lambda v: HM(v), [0.01, 0.049, 0.05, up(0.05), 0.051, 1.0, 8.0, 12.0, 24.0]),
}

# Where one piece hands over to the next, at the break as the equations
# write it: the value of the piece below and the limit of the piece above.
def at_break(lower, upper, text):
    b = Decimal(text)
    return float(text), lower(b), upper(b)


BREAKS = [
    ("Intensity",) + at_break(lambda i: 30 * i**3 - Decimal("15.6") * i**2 + 13 * i + Decimal("0.4"),
                              lambda i: 36 * i**3 - Decimal("33.3") * i**2 + Decimal("24.77") * i - Decimal("1.86"),
                              "0.4"),
    ("Efforts",) + at_break(lambda e: Decimal("0.10") + Decimal("0.25") * e,
                            lambda e: Decimal("0.00334") * e ** Decimal("1.96"), "90"),
    ("Duration",) + at_break(lambda d: Decimal("0.45") + Decimal("0.31") * d,
                             lambda d: Decimal("19.17") * d.ln() - Decimal("59.44"), "60"),
    ("Extension",) + at_break(lambda x: Decimal(1), lambda x: 1 + Decimal("0.00028") * (x - 30) ** 2, "30"),
    ("Hours",) + at_break(lambda h: Decimal("0.20"),
                          lambda h: Decimal("0.042") * h + Decimal("0.090") * h.ln() + Decimal("0.477"), "0.05"),
]

F, X = "Flexion", "Extension"
# (name, [(hours, [(I, E, D, posture, degrees), ...]), ...])
JOBS = [
    ("the example: one sub-task, one task", [(8.0, [(0.3, 10.0, 2.0, X, 20.0)])]),
    ("one sub-task above 90 efforts a minute, flexed", [(4.0, [(0.5, 100.0, 0.5, F, 45.0)])]),
    ("one sub-task beyond a minute's exertion rate, long holds", [(2.0, [(0.75, 0.5, 90.0, X, 60.0)])]),
    ("three sub-tasks entered lowest first", [(6.0, [
        (0.1, 5.0, 1.0, X, 10.0), (0.3, 12.0, 1.5, X, 45.0), (0.6, 20.0, 2.0, F, 30.0)])]),
    ("efforts adding up past 90 a minute", [(7.5, [
        (0.4, 50.0, 0.5, X, 0.0), (0.3, 45.0, 0.4, F, 10.0), (0.2, 30.0, 0.3, X, 35.0)])]),
    # Equal RSIs, exactly and in doubles (EM x DM = 0.475 x 3.86 = 2.4125 x
    # 0.76), with different efforts: the order entered decides which counts
    # first, and COSI differs between the two orders.
    ("tied RSIs, A entered first", [(4.0, [(0.3, 1.5, 11.0, X, 10.0), (0.3, 9.25, 1.0, X, 20.0)])]),
    ("tied RSIs, B entered first", [(4.0, [(0.3, 9.25, 1.0, X, 20.0), (0.3, 1.5, 11.0, X, 10.0)])]),
    ("two tasks of equal hours", [
        (4.0, [(0.3, 10.0, 2.0, X, 20.0), (0.5, 4.0, 3.0, F, 20.0)]),
        (4.0, [(0.6, 6.0, 4.0, X, 40.0)])]),
    ("three tasks of unequal hours, entered lowest COSI first", [
        (0.5, [(0.2, 8.0, 1.0, X, 0.0)]),
        (6.0, [(0.5, 15.0, 2.0, F, 30.0), (0.3, 20.0, 1.0, X, 10.0)]),
        (1.5, [(0.7, 4.0, 5.0, X, 50.0)])]),
    ("two tasks making a whole day", [
        (16.0, [(0.3, 10.0, 2.0, X, 20.0)]),
        (8.0, [(0.45, 30.0, 1.0, F, 60.0)])]),
]


def ranking(order):
    return "{" + ", ".join(str(k) for k in order) + "}"


def generate():
    out = []
    w = out.append
    w("// Written by rsi_expected.py; run it again after changing a case there.")
    w("")
    w("inline const std::vector<MultiplierCase> kMultiplierCases{")
    for name, (f, inputs) in MULTIPLIERS.items():
        for v in inputs:
            w(f"    {{Curve::{name}, {lit(v)}, {lit(f(v))}}},")
    w("};")
    w("")
    w("inline const std::vector<BreakCase> kBreakCases{")
    for name, at, below, above in BREAKS:
        meets = "true" if below == above else "false"
        w(f"    {{Curve::{name}, {lit(at)}, {lit(below)}, {lit(above)}, {meets}}},")
    w("};")
    w("")
    w("inline const std::vector<JobCase> kJobCases{")
    for name, tasks in JOBS:
        scored, order, total = cusi(tasks)
        w(f"    {{\"{name}\",")
        w("     {")
        for (hours, subtasks), (rsi, sub_order, task_cosi) in zip(tasks, scored):
            w(f"         {{{lit(hours)},")
            w("          {")
            for (i, e, d, p, x), r in zip(subtasks, rsi):
                mults = ", ".join(lit(m) for m in (IM(i), EM(e), DM(d), PM(p, x), HM(hours), r))
                w(f"              {{{{{lit(i)}, {lit(e)}, {lit(d)}, Posture::{p}, {lit(x)}}}, {{{mults}}}}},")
            w("          },")
            w(f"          {ranking(sub_order)}, {lit(task_cosi)}}},")
        w("     },")
        w(f"     {ranking(order)}, {lit(total)}}},")
    w("};")
    return "\n".join(out) + "\n"


if __name__ == "__main__":
    text = generate()
    if len(sys.argv) == 3 and sys.argv[1] == "--check":
        with open(sys.argv[2], encoding="utf-8") as f:
            if f.read() != text:
                sys.exit(f"{sys.argv[2]} is not what rsi_expected.py writes; run it again")
    else:
        sys.stdout.write(text)
