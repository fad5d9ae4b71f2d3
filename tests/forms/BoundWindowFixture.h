#pragma once

#include "DatabaseFixture.h"
#include "RecordingPlatform.h"
#include "forms/main/CommandPrompts.h"
#include "forms/main/DataControl.h"
#include "forms/main/DatabaseSession.h"
#include "forms/main/FrmStrain.h"
#include "forms/main/RatingComboBox.h"
#include "forms/main/ScoreField.h"
#include "forms/main/StrainFields.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

// The main window started the way the analyst starts it, on a database of the
// test's own rows: opened, shown, activated. Nothing of the start-up is cleared.
class BoundWindowTest : public ::testing::Test {
public:
    using Row = AppDirWithDatabase::Row;

    static std::vector<Row> threeRows() {
        return {{{"employer", "Assembly"}, {"job", "Fitter"}, {"task", "Screw caps"}},
                {{"employer", "Packing"}, {"job", "Packer"}, {"task", "Fold boxes"}},
                {{"employer", "Paint"}, {"job", "Sprayer"}, {"task", "Mask parts"}}};
    }

    void start(const std::vector<Row>& rows) {
        appDir = std::make_unique<AppDirWithDatabase>(rows);
        startOn(appDir->path());
    }

    void startOn(const QString& applicationDir) {
        window = std::make_unique<vantrel::forms::FrmStrain>(
            platform, vantrel::platform::AppFiles::inFolder(applicationDir));
        captionAfterOpening = bar().caption();
        QObject::connect(&session(), &vantrel::forms::DatabaseSession::repositioned, window.get(),
                         [this] { captions.append(bar().caption()); });
        window->show();
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    vantrel::forms::DataControl& bar() const { return *window->controls().Data1; }
    vantrel::forms::DatabaseSession& session() const { return window->session(); }
    const vantrel::forms::StrainControls& c() const { return window->controls(); }
    const vantrel::forms::StrainMenus& m() const { return window->menus(); }

    // Types at the end of a field's text, as after a click behind it, or over its selection.
    void type(QWidget* widget, const QString& text) {
        widget->setFocus();
        if (auto* field = qobject_cast<QLineEdit*>(widget); field && !field->hasSelectedText())
            field->end(false);
        QTest::keyClicks(widget, text);
    }
    void clickNextArrow() { QTest::mouseClick(bar().nextButton(), Qt::LeftButton); }
    void clickPreviousArrow() { QTest::mouseClick(bar().previousButton(), Qt::LeftButton); }

    std::unique_ptr<AppDirWithDatabase> appDir;
    vantrel::testing::RecordingPlatform platform;
    std::unique_ptr<vantrel::forms::FrmStrain> window;
    QString captionAfterOpening;
    QStringList captions; // the bar's text after each reposition once the window is shown
};
