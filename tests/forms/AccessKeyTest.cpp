#include "BoundWindowFixture.h"

#include "forms/main/StrainFields.h"

using Kind = vantrel::testing::RecordingPlatform::Kind;
using vantrel::model::Column;

namespace {

struct AccessKeyCase {
    const char* name;
    Column column; // the field that has the focus
    Qt::Key key;   // pressed with Alt
};

// An Alt combination that no enabled item takes types nothing into the
// focused field, whatever kind of field it is: the stored row stays as it was.
class AccessKeyTest : public BoundWindowTest,
                      public ::testing::WithParamInterface<AccessKeyCase> {};

TEST_P(AccessKeyTest, AnAltKeyNoItemTakesTypesNothingIntoTheField) {
    const AccessKeyCase& p = GetParam();
    start({{{"employer", "Assembly"},
            {"ObsMin", "12"},
            {"intensity", "Hard"},
            {"effortsPerMinute", "13.5"}},
           {{"employer", "Packing"}}});
    ASSERT_FALSE(c().cmdSave->isEnabled()) << "Alt+S has no enabled button to press";
    QWidget* field = window->fields().widget(p.column);
    const QString before = window->fields().qText(p.column);
    field->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), field);
    platform.clear();

    QTest::keyClick(field, p.key, Qt::AltModifier);
    QTest::keyClick(field, p.key, Qt::AltModifier | Qt::ShiftModifier);

    EXPECT_EQ(window->fields().qText(p.column), before);
    EXPECT_EQ(platform.entriesOf(Kind::Beep).size(), 2) << "each refused key beeps";
    // The next move writes back whatever the field holds.
    m().miNext->trigger();
    const std::string columnName(vantrel::model::columnNames()[int(p.column)]);
    EXPECT_EQ(appDir->column(columnName).at(0), before.toStdString());
    EXPECT_EQ(appDir->rowCount(), 2);
}

INSTANTIATE_TEST_SUITE_P(
    Fields, AccessKeyTest,
    ::testing::Values(AccessKeyCase{"text_box_disabled_save", Column::Employer, Qt::Key_S},
                      AccessKeyCase{"text_box_no_item", Column::Employer, Qt::Key_Q},
                      AccessKeyCase{"numeric_box_disabled_save", Column::ObsMin, Qt::Key_S},
                      AccessKeyCase{"numeric_box_no_item", Column::ObsMin, Qt::Key_Q},
                      AccessKeyCase{"rating_box_disabled_save", Column::Intensity, Qt::Key_S},
                      AccessKeyCase{"rating_box_no_item", Column::Intensity, Qt::Key_Q},
                      AccessKeyCase{"grey_field_no_item", Column::EffortsPerMinute, Qt::Key_Z}),
    [](const auto& info) { return std::string(info.param.name); });

// Over a field, an access key whose button is enabled still presses it.
TEST_F(BoundWindowTest, AnEnabledButtonsAccessKeyStillPressesIt) {
    start({{{"employer", "Assembly"}}});
    c().txtEmployer->setFocus();
    platform.clear();
    QTest::keyClick(c().txtEmployer, Qt::Key_N, Qt::AltModifier);
    // A button pressed by its access key clicks a moment later.
    ASSERT_TRUE(QTest::qWaitFor([this] { return c().cmdSave->isEnabled(); }, 2000))
        << "New Task ran";
    EXPECT_EQ(c().txtEmployer->text(), "");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([this] { return !c().cmdSave->isEnabled(); }, 2000))
        << "Save Task ran";
    EXPECT_EQ(appDir->rowCount(), 2);
    EXPECT_TRUE(platform.entriesOf(Kind::Beep).isEmpty());
}

} // namespace
