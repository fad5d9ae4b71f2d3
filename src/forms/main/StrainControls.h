#pragma once

#include <QCoreApplication>
#include <QList>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace vantrel::forms {

class DataControl;
class RatingComboBox;
class ScoreField;

// Every control of the main window's client area, placed at its stored
// position and size. The members carry the controls' own names.
class StrainControls {
    Q_DECLARE_TR_FUNCTIONS(vantrel::forms::StrainControls)

public:
    // Builds the controls as children of client, which is 9030 x 7395 twips.
    explicit StrainControls(QWidget* client);

    // The controls the Tab key visits, in order; disabled ones are skipped.
    QList<QWidget*> tabStops() const;

    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QLabel* Label5;
    QLabel* Label6;
    QLabel* Label7;
    QLabel* Label8;
    QLabel* Label9;
    QLabel* Label10;
    QLabel* Label11;
    QLabel* Label12;
    QLabel* Label13;
    QLabel* Label14;
    QLabel* Label15;
    QLabel* Label16;
    QLabel* Label17;
    QLabel* Label18;
    QLabel* Label19;
    QLabel* Label20;
    QLabel* Label21;
    QLabel* Label22;
    QLabel* Label23;
    QLabel* Label24;
    QLabel* Label25;
    QLabel* Label26;
    QLabel* Label27;
    QLabel* Label28;
    QLabel* Label29;
    QLabel* Label30;

    QLineEdit* txtEmployer;
    QLineEdit* txtJob;
    QLineEdit* txtTask;
    QLineEdit* txtDate;
    QLineEdit* txtAnalyst;
    QLineEdit* txtID;

    QLineEdit* txtObsMin;
    QLineEdit* txtObsSec;
    QLineEdit* txtEffMin;
    QLineEdit* txtEffSec;
    QLineEdit* txtEfforts;
    QLineEdit* txtHours;
    QPushButton* Command1;
    RatingComboBox* cboIntensity;
    QPushButton* Command2;
    RatingComboBox* cboPostures;
    QPushButton* Command3;
    RatingComboBox* cboSpeed;

    QLineEdit* txtEffPerMin;
    QLineEdit* txtEffMinMult;
    QLineEdit* txtDurationPerc;
    QLineEdit* txtDurationMult;
    QLineEdit* txtIntensityMult;
    QLineEdit* txtPostureMult;
    QLineEdit* txtSpeedMult;
    QLineEdit* txtHoursMult;
    ScoreField* txtStrainIndex;

    QPushButton* cmdCalculate;
    QPushButton* Command4;
    QPushButton* cmdSave;
    QPushButton* cmdBrowse;
    DataControl* Data1;
    QFrame* Line1;

private:
    void buildHeader(QWidget* client);
    void buildInputs(QWidget* client);
    void buildResults(QWidget* client);
    void buildBottom(QWidget* client);
    void setTabOrder();
};

} // namespace vantrel::forms
