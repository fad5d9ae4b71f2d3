#include "FrmFind.h"

#include "forms/shared/AppIcon.h"
#include "forms/shared/LegacyFont.h"
#include "forms/shared/Twips.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace vantrel::forms {

namespace {

QPushButton* commandButton(const QString& name, const QString& caption, QRect place,
                           QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setGeometry(place);
    // Neither button is pressed by Enter in the text box.
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

} // namespace

FrmFind::FrmFind(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_txtFind(new QLineEdit(this)),
      m_cmdFind(commandButton(QStringLiteral("cmdFind"), tr("&Find"),
                              twips::toPixels(480, 600, 1215, 375), this)),
      m_cmdCancel(commandButton(QStringLiteral("cmdCancel"), tr("Cancel"),
                                twips::toPixels(2880, 600, 1215, 375), this)) {
    setObjectName(QStringLiteral("frmFind"));
    setWindowTitle(tr("Find"));
    setWindowIcon(applicationIcon());
    setFont(legacyFont());
    // Sizable: the controls keep their places when the window is resized.
    resize(twips::toPixels(QSize(kClientWidthTwips, kClientHeightTwips)));

    m_txtFind->setObjectName(QStringLiteral("txtFind"));
    m_txtFind->setGeometry(twips::toPixels(240, 120, 4095, 375));
    // The box has no caption beside it for a screen reader to name it by.
    m_txtFind->setAccessibleName(tr("Text to find"));
    m_txtFind->setAccessibleDescription(
        tr("Finds the next analysis whose department, job title or job task contains it."));
    setTabOrder(m_txtFind, m_cmdFind);
    setTabOrder(m_cmdFind, m_cmdCancel);
    m_txtFind->setFocus();

    connect(m_cmdFind, &QPushButton::clicked, this, [this] {
        LastSearch = m_txtFind->text();
        accept();
    });
    connect(m_cmdCancel, &QPushButton::clicked, this, [this] {
        m_txtFind->clear();
        accept();
    });
    load();
}

void FrmFind::load() {
    m_txtFind->setText(LastSearch);
    // Typing replaces the remembered text.
    m_txtFind->selectAll();
}

QString FrmFind::GetString(QWidget* owner) {
    QPointer<FrmFind> dialog = new FrmFind(owner);
    // Both buttons accept; only the frame's close box (or Alt+F4) rejects.
    const bool closedByFrame = dialog->exec() != QDialog::Accepted;
    if (!dialog)
        return {};
    const QString text = closedByFrame ? LastSearch : dialog->txtFind()->text();
    delete dialog;
    return text;
}

void FrmFind::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Escape:
        // There is no cancel button; the dialog stays open.
        event->accept();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // No default button: Enter presses only a button that has the focus.
        if (auto* button = qobject_cast<QPushButton*>(focusWidget()))
            button->click();
        event->accept();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

void FrmFind::showEvent(QShowEvent* event) {
    // Not centred on the owner: the window system places it as any new window.
    QWidget::showEvent(event); // NOLINT(bugprone-parent-virtual-call)
}

} // namespace vantrel::forms
