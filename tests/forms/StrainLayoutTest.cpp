#include "StrainWindowFixture.h"
#include "forms/Twips.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QMenuBar>

using namespace vantrel::forms;

namespace {

// The window's layout as stored: name, caption, left, top, width, height in twips.
struct Placed {
    const char* name;
    const char* caption;
    int left, top, width, height;
};

const Placed kLayout[] = {
    {"Label1", "Vantrel", 3720, 0, 1935, 375},
    {"Label2", "Using the Strain Index Equation", 3480, 360, 2415, 255},
    {"Label3", "Department:", 360, 720, 975, 255},
    {"txtEmployer", "", 1320, 720, 2415, 285},
    {"Label4", "Job Title:", 360, 1080, 735, 255},
    {"txtJob", "", 1320, 1080, 2415, 285},
    {"Label5", "Job Task:", 360, 1440, 735, 255},
    {"txtTask", "", 1320, 1440, 7335, 375},
    {"Label6", "Date:", 5400, 720, 495, 255},
    {"txtDate", "", 6120, 720, 1455, 285},
    {"Label7", "Analyst:", 5400, 1080, 615, 255},
    {"txtAnalyst", "", 6120, 1080, 2535, 285},
    {"Label28", "ID:", 7920, 720, 255, 255},
    {"txtID", "", 8280, 720, 375, 285},
    {"Label29", "Enter task data:", 2040, 1920, 1575, 255},
    {"Label8", "Total Observation Time:", 240, 2280, 1815, 255},
    {"txtObsMin", "", 2160, 2280, 495, 285},
    {"Label11", ":", 2760, 2280, 255, 255},
    {"txtObsSec", "", 2880, 2280, 495, 285},
    {"Label9", "Min", 2280, 2640, 375, 255},
    {"Label10", "Sec", 3000, 2640, 375, 255},
    {"Label12", "Total Effort Time:", 240, 2880, 1575, 255},
    {"txtEffMin", "", 2160, 2880, 495, 285},
    {"Label13", ":", 2760, 2880, 135, 255},
    {"txtEffSec", "", 2880, 2880, 495, 285},
    {"Label14", "Efforts Observed:", 240, 3360, 1575, 255},
    {"txtEfforts", "", 2160, 3360, 615, 285},
    {"Label18", "Hours per Day:", 240, 3840, 1215, 255},
    {"txtHours", "", 2160, 3840, 615, 285},
    {"Label15", "Intensity of Effort:", 240, 4320, 1455, 255},
    {"Command1", "Info", 1560, 4320, 495, 255},
    {"cboIntensity", "", 2160, 4320, 1575, 315},
    {"Label16", "Postures:", 240, 4800, 1095, 255},
    {"Command2", "Info", 1560, 4800, 495, 255},
    {"cboPostures", "", 2160, 4800, 1575, 315},
    {"Label17", "Speed:", 240, 5280, 1095, 255},
    {"Command3", "Info", 1560, 5280, 495, 255},
    {"cboSpeed", "", 2160, 5280, 1575, 315},
    {"Label30", "Program will calculate:", 5400, 1920, 2295, 255},
    {"Label19", "Efforts Per Minute:", 4080, 2280, 1335, 255},
    {"txtEffPerMin", "", 5640, 2280, 495, 285},
    {"Label20", "Multiplier:", 6480, 2280, 735, 255},
    {"txtEffMinMult", "", 7200, 2250, 495, 285},
    {"Label21", "%Duration of Effort:", 4080, 2760, 1455, 255},
    {"txtDurationPerc", "", 5640, 2640, 495, 285},
    {"Label22", "Multiplier:", 6480, 2640, 735, 255},
    {"txtDurationMult", "", 7200, 2640, 495, 285},
    {"Label23", "Intensity of Effort Multiplier:", 4800, 3120, 2055, 255},
    {"txtIntensityMult", "", 7200, 3120, 495, 285},
    {"Label24", "Posture Multiplier:", 4800, 3600, 1815, 255},
    {"txtPostureMult", "", 7200, 3600, 495, 285},
    {"Label25", "Speed Multiplier:", 4800, 4080, 2055, 255},
    {"txtSpeedMult", "", 7200, 4080, 495, 285},
    {"Label26", "Hours per Day Multiplier:", 4800, 4560, 2175, 255},
    {"txtHoursMult", "", 7200, 4560, 495, 285},
    {"Label27", "STRAIN INDEX", 5760, 5160, 1095, 615},
    {"txtStrainIndex", "", 6960, 5160, 855, 495},
    {"cmdCalculate", "&Calculate", 240, 6000, 1935, 495},
    {"Command4", "&New Task", 2400, 6000, 1935, 495},
    {"cmdSave", "&Save Task", 4680, 6000, 1935, 495},
    {"cmdBrowse", "&Browse Database", 6840, 6000, 1935, 495},
    {"Data1", "", 240, 6720, 8535, 375},
};

QString captionOf(QWidget* widget) {
    if (auto* label = qobject_cast<QLabel*>(widget))
        return label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
        return button->text();
    if (auto* edit = qobject_cast<QLineEdit*>(widget))
        return edit->text();
    if (auto* box = qobject_cast<QComboBox*>(widget))
        return box->currentText();
    return {};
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

TEST_F(StrainWindowTest, EveryControlStandsAtItsStoredPlaceWithItsCaption) {
    for (const Placed& p : kLayout) {
        SCOPED_TRACE(p.name);
        QWidget* widget = find(p.name);
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->parentWidget(), window->client());
        EXPECT_EQ(widget->geometry(), twips::toPixels(p.left, p.top, p.width, p.height));
        // txtID shows the identity of the row on show, not a caption.
        if (widget != c().txtID) {
            EXPECT_EQ(captionOf(widget), QString::fromLatin1(p.caption));
        }
        EXPECT_TRUE(widget->isVisible());
    }
    // The line between the columns runs from (3840, 2160) to (3840, 5520).
    QWidget* line = find("Line1");
    EXPECT_EQ(line->geometry(),
              QRect(twips::toPixels(3840), twips::toPixels(2160), 1, twips::toPixels(5520 - 2160)));
}

TEST_F(StrainWindowTest, WindowHasItsCaptionClientSizeAndIcon) {
    EXPECT_EQ(window->objectName(), "frmStrain");
    EXPECT_EQ(window->windowTitle(), "Vantrel");
    EXPECT_EQ(window->client()->size(), twips::toPixels(QSize(9030, 7395)));
    EXPECT_EQ(window->client()->geometry().top(), window->menuBar()->geometry().bottom() + 1);
    EXPECT_FALSE(window->windowIcon().isNull());
    EXPECT_TRUE(window->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(window->windowFlags() & Qt::WindowMaximizeButtonHint);
}

TEST_F(StrainWindowTest, ControlsKeepTheirPlacesWhenTheWindowIsResized) {
    const QRect before = c().cmdBrowse->geometry();
    window->resize(300, 200);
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
        EXPECT_EQ(edit->focusPolicy(), Qt::ClickFocus);
    }
    EXPECT_TRUE(c().txtStrainIndex->isReadOnly());
    for (const char* name : kRightAligned) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(field(name)->alignment() & Qt::AlignRight);
    }
    EXPECT_FALSE(c().txtEmployer->isReadOnly());
    EXPECT_TRUE(c().txtEmployer->alignment() & Qt::AlignLeft);

    // Typing into a result field changes nothing.
    c().txtEffPerMin->setText("13");
    type(c().txtEffPerMin, "9x");
    EXPECT_EQ(c().txtEffPerMin->text(), "13");
}

TEST_F(StrainWindowTest, OpensWithFocusInDepartmentSaveDisabledAndTheBarCaption) {
    EXPECT_EQ(QApplication::focusWidget(), c().txtEmployer);
    EXPECT_FALSE(c().cmdSave->isEnabled());
    EXPECT_TRUE(c().cmdCalculate->isDefault());
    EXPECT_EQ(c().Data1->caption(), "Record: 1 of 1");
    EXPECT_TRUE(c().txtStrainIndex->text().isEmpty());
}
