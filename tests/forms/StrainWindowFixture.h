#pragma once

#include "DatabaseFixture.h"
#include "RecordingPlatform.h"
#include "forms/main/DataControl.h"
#include "forms/main/FrmStrain.h"
#include "forms/main/RatingComboBox.h"
#include "forms/main/ScoreField.h"
#include "forms/main/StrainFields.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

// A shown, active main window over the recording platform, on a database
// of one blank analysis; what the start-up recorded is cleared.
class StrainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = std::make_unique<vantrel::forms::FrmStrain>(
            platform, vantrel::platform::AppFiles::inFolder(appDir.path()));
        window->show();
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        platform.clear();
    }

    template <typename T = QWidget> T* find(const char* name) const {
        T* widget = window->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << "no control named " << name;
        return widget;
    }

    QLineEdit* field(const char* name) const { return find<QLineEdit>(name); }
    const vantrel::forms::StrainControls& c() const { return window->controls(); }

    // Types text into a field the way the analyst does.
    void type(QWidget* widget, const QString& text) {
        widget->setFocus();
        QTest::keyClicks(widget, text);
    }

    AppDirWithDatabase appDir{{{}}};
    vantrel::testing::RecordingPlatform platform;
    std::unique_ptr<vantrel::forms::FrmStrain> window;
};
