/* handover-watch [ms [gap]]: for ms milliseconds (10000 by default) looks, about
   once a millisecond, at the top-level windows of the X display in
   $DISPLAY (the window manager's frames), counts those that are viewable and
   hold a window of class "vantrel", prints every change of that count, and
   at the end the longest time, after the first such window, during which
   there was none. Exits 1 when there was such a time of gap ms or more (5 by
   default; a person cannot see one shorter than a screen refresh, 16 ms at
   60 Hz). */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/time.h>
#include <time.h>

static double now_ms(void) {
    struct timeval t;
    gettimeofday(&t, 0);
    return t.tv_sec * 1000.0 + t.tv_usec / 1000.0;
}

/* Windows come and go while they are looked at. */
static int ignore_errors(Display* display, XErrorEvent* error) {
    (void)display;
    (void)error;
    return 0;
}

static int holds_vantrel(Display* display, Window window) {
    XClassHint hint;
    if (XGetClassHint(display, window, &hint)) {
        int ours = (hint.res_name && strcmp(hint.res_name, "vantrel") == 0) ||
                   (hint.res_class && strcmp(hint.res_class, "vantrel") == 0);
        XFree(hint.res_name);
        XFree(hint.res_class);
        if (ours)
            return 1;
    }
    Window root, parent, *children = 0;
    unsigned count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count))
        return 0;
    int ours = 0;
    for (unsigned i = 0; i < count && !ours; ++i)
        ours = holds_vantrel(display, children[i]);
    if (children)
        XFree(children);
    return ours;
}

static int viewable_vantrel_windows(Display* display) {
    Window root, parent, *children = 0;
    unsigned count = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
        return 0;
    int viewable = 0;
    for (unsigned i = 0; i < count; ++i) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(display, children[i], &attributes) &&
            attributes.map_state == IsViewable && holds_vantrel(display, children[i]))
            ++viewable;
    }
    if (children)
        XFree(children);
    return viewable;
}

/* A number of milliseconds, or -1 when the text is none. */
static double milliseconds(const char* text) {
    char* end = 0;
    const double value = strtod(text, &end);
    return end != text && *end == '\0' && value >= 0 ? value : -1;
}

int main(int argc, char** argv) {
    if (argc > 1 && (strcmp(argv[1], "--help") == 0 || strcmp(argv[1], "-h") == 0)) {
        printf("Usage: handover-watch [MS [GAP]]\n"
               "Watch the top-level windows of the X display in $DISPLAY for MS milliseconds\n"
               "(10000 unless given) and print each change of the number of viewable vantrel\n"
               "windows; exit 1 when, after the first, there was none for GAP ms or more (5).\n\n"
               "  -h, --help  display this help and exit\n");
        return 0;
    }
    if (argc > 3) {
        fprintf(stderr, "handover-watch: too many arguments\n"
                        "Try 'handover-watch --help' for more information.\n");
        return 2;
    }
    for (int i = 1; i < argc; ++i) {
        if (milliseconds(argv[i]) < 0) {
            fprintf(stderr, "handover-watch: '%s' is not a number of milliseconds\n"
                            "Try 'handover-watch --help' for more information.\n", argv[i]);
            return 2;
        }
    }
    Display* display = XOpenDisplay(0);
    if (!display) {
        fprintf(stderr, "handover-watch: cannot open the display\n");
        return 2;
    }
    XSetErrorHandler(ignore_errors);
    const double limit = argc > 1 ? milliseconds(argv[1]) : 10000;
    const double allowed = argc > 2 ? milliseconds(argv[2]) : 5;
    const double start = now_ms();
    int seen = 0, last = -1;
    double noneSince = -1, longest = 0;
    while (now_ms() - start < limit) {
        const int viewable = viewable_vantrel_windows(display);
        if (viewable != last) {
            printf("%8.1f ms  %d window(s)\n", now_ms() - start, viewable);
            fflush(stdout);
            last = viewable;
        }
        if (viewable > 0) {
            if (noneSince >= 0 && now_ms() - noneSince > longest)
                longest = now_ms() - noneSince;
            noneSince = -1;
            seen = 1;
        } else if (seen && noneSince < 0) {
            noneSince = now_ms();
        }
        const struct timespec pause = {0, 1000000};
        nanosleep(&pause, 0);
    }
    printf("longest time without a window after the first: %.1f ms\n", longest);
    return longest >= allowed ? 1 : 0;
}
