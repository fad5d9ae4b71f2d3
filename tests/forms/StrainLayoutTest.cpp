/*
 * Holds the main window to its stored design: geometry, Tab order, fonts, tool tips, colours,
 * alignment and opening state. Expected values sit in tables keyed by object name, and the tests
 * look each control up by that name through the fixture. The overlap and Tab tests instead gather
 * the controls from the client area, so a newly added control is covered without a table row. Each
 * test gets its own freshly shown window, so a change such as enabling Save does not reach the
 * next one.
 */
#include "StrainWindowFixture.h"
#include "forms/shared/Twips.h"

#include <QLabel>
#include <QMenuBar>
#include <QSet>

using namespace vantrel::forms;

namespace {

// The part of a control that shows something: a label's text where its
// alignment puts it, the whole box of any other control.
QRect inked(QWidget* widget) {
    auto* label = qobject_cast<QLabel*>(widget);
    if (label == nullptr)
        return widget->geometry();
    // boundingRect takes alignment and wrapping in one set of flags. Without the wrap flag a label
    // of several lines would be measured as one long line.
    const int flags = int(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0);
    const QRect text =
        label->fontMetrics().boundingRect(label->contentsRect(), flags, label->text());
    // The measured rectangle is in the label's own coordinates. Adding the label's position puts
    // it in the parent's, as geometry() is: text starting at x 2 in a label at x 100 becomes 102.
    return text.translated(label->pos());
}

struct Styled {
    const char* name;
    qreal pointSize;
    bool bold;
};

const Styled kFonts[] = {
    {"Label1", 12, true},       {"Label11", 12, true},         {"Label13", 12, true},
    {"Label27", 12, true},      {"txtStrainIndex", 12, true},  {"Label29", 8.25, true},
    {"Label30", 8.25, true},    {"cmdCalculate", 9.75, false}, {"Command4", 9.75, false},
    {"cmdBrowse", 9.75, false}, {"cmdSave", 8.25, false},      {"Label2", 8.25, false},
    {"txtObsMin", 8.25, false}, {"cboSpeed", 8.25, false},     {"Command1", 8.25, false},
};

const std::pair<const char*, const char*> kToolTips[] = {
    {"txtObsMin", "Enter minutes here"},
    {"txtObsSec", "Enter seconds here"},
    {"txtEffMin", "Enter minutes here"},
    {"txtEffSec", "Enter seconds here"},
    {"txtEfforts", "Number of efforts observed"},
    {"txtHours", "Hours per day at this task"},
    {"Command1", "Selection criteria for intensity"},
    {"Command2", "Selection criteria for postures"},
    {"Command3", "Selection criteria for speed"},
    {"cmdCalculate", "Calculates multipliers and strain index"},
    {"Command4", "Prepare program to accept new entry"},
    {"cmdSave", ""},
    {"cmdBrowse", "Go to the database"},
    {"Data1", "Move up or down through database"},
    {"txtEmployer", ""},
};

const char* const kGreyReadOnly[] = {
    "txtID",           "txtEffPerMin",    "txtEffMinMult",
    "txtDurationPerc", "txtDurationMult", "txtIntensityMult",
    "txtPostureMult",  "txtSpeedMult",    "txtHoursMult",
};

const char* const kRightAligned[] = {
    "txtObsMin",        "txtObsSec",      "txtEffMin",     "txtEffSec",       "txtEfforts",
    "txtHours",         "txtEffPerMin",   "txtEffMinMult", "txtDurationPerc", "txtDurationMult",
    "txtIntensityMult", "txtPostureMult", "txtSpeedMult",  "txtHoursMult",    "txtStrainIndex",
};

} // namespace

TEST_F(StrainWindowTest, NoTwoControlsOverlapWhereTheyShowSomething) {
    // A label's box may reach under its neighbour (the stored layout has a few
    // such boxes); its text may not.
    const QList<QWidget*> controls =
        window->client()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    // An empty or short list would let the loops below pass with little or nothing compared, so a
    // minimum is required first.
    ASSERT_GE(controls.size(), 60);
    for (qsizetype i = 0; i < controls.size(); ++i) {
        ASSERT_TRUE(controls[i]->isVisible()) << controls[i]->objectName().toStdString();
        // Starting after i compares each pair once and never a control with itself.
        for (qsizetype j = i + 1; j < controls.size(); ++j) {
            EXPECT_FALSE(inked(controls[i]).intersects(inked(controls[j])))
                << controls[i]->objectName().toStdString() << " and "
                << controls[j]->objectName().toStdString();
        }
    }
}

TEST_F(StrainWindowTest, TabGoesThroughEveryTabStopOnceAndNeverBackUpTheForm) {
    // Save is disabled when the window opens, and Tab skips disabled controls. Enabling it makes
    // it one of the stops to be visited.
    c().cmdSave->setEnabled(true);
    QSet<QWidget*> stops;
    for (QWidget* control : window->client()->findChildren<QWidget*>()) {
        // A control with a focus proxy hands its focus on, so focusWidget() would report the proxy
        // and the control itself could never be seen as visited.
        if ((control->focusPolicy() & Qt::TabFocus) && control->isVisibleTo(window.get()) &&
            control->isEnabled() && control->focusProxy() == nullptr)
            stops.insert(control);
    }
    c().txtEmployer->setFocus();
    QList<QWidget*> visited{c().txtEmployer};
    // The first field already counts as visited, so one press fewer than the number of stops is
    // needed: with 5 stops, 4 presses.
    for (qsizetype i = 1; i < stops.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* next = QApplication::focusWidget();
        ASSERT_NE(next, nullptr);
        const QRect from = visited.back()->geometry();
        // Along a row, or down to a later one; never back up to an earlier row.
        EXPECT_GE(next->geometry().top(), from.top()) << visited.back()->objectName().toStdString()
                                                      << " to " << next->objectName().toStdString();
        visited.append(next);
    }
    // The visited list is as long as the set of stops, so equality also rules out repeats: a
    // control reached twice would leave another one missing.
    EXPECT_EQ(QSet<QWidget*>(visited.begin(), visited.end()), stops);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), c().txtEmployer) << "round to the first field";
}

TEST_F(StrainWindowTest, WindowHasItsCaptionClientSizeAndIcon) {
    EXPECT_EQ(window->objectName(), "frmStrain");
    EXPECT_EQ(window->windowTitle(), "Vantrel");
    // A twip is 1/1440 of an inch, so at 96 dots per inch, 15 twips to the pixel, this size is 602
    // by 493 pixels.
    EXPECT_EQ(window->client()->size(), twips::toPixels(QSize(9030, 7395)));
    // QRect::bottom() is the last row inside the rectangle, hence the added 1: a menu bar of
    // height 22 at top 0 has bottom 21, and the client area starts at 22.
    EXPECT_EQ(window->client()->geometry().top(), window->menuBar()->geometry().bottom() + 1);
    EXPECT_FALSE(window->windowIcon().isNull());
    EXPECT_TRUE(window->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(window->windowFlags() & Qt::WindowMaximizeButtonHint);
}

TEST_F(StrainWindowTest, ControlsKeepTheirPlacesWhenTheWindowIsResized) {
    const QRect before = c().cmdBrowse->geometry();
    window->resize(300, 200);
    // Pending resize and layout events are delivered here; reading the geometry before them could
    // miss a move they cause.
    QCoreApplication::processEvents();
    EXPECT_EQ(c().cmdBrowse->geometry(), before);
    window->resize(1000, 800);
    QCoreApplication::processEvents();
    EXPECT_EQ(c().cmdBrowse->geometry(), before);
}

TEST_F(StrainWindowTest, FontsFollowTheDesignFontAtTheStoredSizes) {
    for (const Styled& s : kFonts) {
        SCOPED_TRACE(s.name);
        const QFont font = find(s.name)->font();
        // A metric-compatible scalable face stands in for the bitmap design face.
        EXPECT_EQ(font.families().value(0), "Liberation Sans");
        // pointSizeF keeps the fraction, which sizes such as 8.25 and 9.75 need; pointSize would
        // give a whole number.
        EXPECT_DOUBLE_EQ(font.pointSizeF(), s.pointSize);
        EXPECT_EQ(font.bold(), s.bold);
    }
}

TEST_F(StrainWindowTest, ToolTipsAreTheStoredTexts) {
    for (const auto& [name, tip] : kToolTips) {
        SCOPED_TRACE(name);
        EXPECT_EQ(find(name)->toolTip(), QString::fromLatin1(tip));
    }
}

TEST_F(StrainWindowTest, ResultFieldsAreGreyReadOnlyAndRightAligned) {
    for (const char* name : kGreyReadOnly) {
        SCOPED_TRACE(name);
        QLineEdit* edit = field(name);
        EXPECT_TRUE(edit->isReadOnly());
        EXPECT_EQ(edit->palette().color(QPalette::Base), QColor(192, 192, 192));
        // Click focus lets the mouse enter a result field but leaves it out of the Tab order, so
        // the Tab test does not count it as a stop.
        EXPECT_EQ(edit->focusPolicy(), Qt::ClickFocus);
    }
    // Checked apart from the table because only its being read-only is required here, not the grey
    // background or the click focus.
    EXPECT_TRUE(c().txtStrainIndex->isReadOnly());
    for (const char* name : kRightAligned) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(field(name)->alignment() & Qt::AlignRight);
    }
    EXPECT_FALSE(c().txtEmployer->isReadOnly());
    EXPECT_TRUE(c().txtEmployer->alignment() & Qt::AlignLeft);

    // Typing into a result field changes nothing.
    c().txtEffPerMin->setText("13");
    // Read-only stops the user's typing but not setText, so the 13 set by the program must survive
    // these keys.
    type(c().txtEffPerMin, "9x");
    EXPECT_EQ(c().txtEffPerMin->text(), "13");
}

TEST_F(StrainWindowTest, OpensWithFocusInDepartmentSaveDisabledAndTheBarCaption) {
    EXPECT_EQ(QApplication::focusWidget(), c().txtEmployer);
    EXPECT_FALSE(c().cmdSave->isEnabled());
    EXPECT_TRUE(c().cmdCalculate->isDefault());
    // The fixture's database holds a single blank analysis, which gives both the count of 1 and
    // the empty strain index.
    EXPECT_EQ(c().Data1->caption(), "Record: 1 of 1");
    EXPECT_TRUE(c().txtStrainIndex->text().isEmpty());
}
