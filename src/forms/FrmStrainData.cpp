/*
 * Shows the analyses in a grid sized to the screen, over a connection of the window's own. The
 * constructor builds the controls and then loads them: the window is placed, the database opened,
 * its cursor given to the model and the model to the grid. Each activation checks the placement,
 * refreshes the grid and emits activated(). Choosing a row moves the model's current row there and
 * emits the key found under the cursor.
 */
#include "FrmStrainData.h"

#include "AppIcon.h"
#include "BrowserDataControl.h"
#include "BrowserGeometry.h"
#include "BrowserModel.h"
#include "DbGrid.h"
#include "DefaultButton.h"
#include "KeyReader.h"
#include "LegacyFont.h"
#include "Place.h"
#include "Twips.h"
#include "data/Cursor.h"
#include "platform/Platform.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

namespace vantrel::forms {

namespace {

QMargins toTwips(QMargins pixels) {
    return {twips::fromPixels(pixels.left()), twips::fromPixels(pixels.top()),
            twips::fromPixels(pixels.right()), twips::fromPixels(pixels.bottom())};
}

} // namespace

FrmStrainData::FrmStrainData(platform::Platform& platform, QString database, QWidget* parent,
                             data::Cursor* keysFrom)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      m_platform(platform), m_database(std::move(database)),
      m_grid(place(new DbGrid, "DBGrid1", this, {0, 720, 8895, 735})),
      m_close(place(new QPushButton(QStringLiteral("&Close")), "cmdClose", this,
                    {3480, 10680, 1215, 375})),
      m_label(place(new QLabel(QStringLiteral("Vantrel Data")), "Label1", this,
                    {4200, 240, 2655, 375})),
      m_data(new BrowserDataControl(this)), m_model(new BrowserModel(this)) {
    setObjectName(QStringLiteral("frmStrainData"));
    // Closing destroys the window, so a plain pointer to it must not be used after the deferred
    // deletion has run.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(kCaption);
    setWindowIcon(applicationIcon());
    setFont(legacyFont());
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, QApplication::palette("QMenu").color(QPalette::Window));
    setPalette(background);

    m_label->setFont(legacyFont(12, true));
    m_label->setFocusPolicy(Qt::NoFocus);
    // A screen reader names the grid by the caption above it.
    m_grid->setAccessibleName(m_label->text());
    m_close->setToolTip(QStringLiteral("Return to main screen"));
    m_close->setDefault(true);
    // In Qt a default button answers Enter by itself only inside a QDialog; this helper, owned by
    // the window, does it for a plain widget.
    new DefaultButton(this, m_close);
    connect(m_close, &QPushButton::clicked, this, &QWidget::close);
    // Where the grid reaches down over the button on a tall screen, the button stays usable.
    m_close->raise();
    setTabOrder(m_grid, m_close);
    m_grid->setFocus();
    connect(m_grid, &DbGrid::rowChosen, this, &FrmStrainData::chooseRow);

    load(keysFrom);
}

FrmStrainData::~FrmStrainData() {
    // The grid's model reads through the cursor that goes with the data control.
    m_grid->setBrowserModel(nullptr);
    // Both links are cut in the destructor body because the child objects are deleted only
    // afterwards, by the base class.
    m_model->setCursor(nullptr);
}

void FrmStrainData::load(data::Cursor* keysFrom) {
    // Placing comes first: the grid fits its columns by the width and height it has when the model
    // is attached.
    placeOnScreen();
    const QString failure = m_data->openDatabase(m_database, keysFrom);
    if (!failure.isEmpty())
        m_platform.inform(this, kNoDatabase.arg(failure), platform::Icon::Exclamation);
    // The cursor goes in before the model reaches the grid, which at once reads the first rows and
    // selects the first cell.
    m_model->setCursor(m_data->recordset());
    m_grid->setBrowserModel(m_model);
    if (KeyReader* reader = m_data->keyReader())
        connect(reader, &KeyReader::keysRead, m_model, &BrowserModel::keysRead);
}

void FrmStrainData::placeOnScreen() {
    const QScreen* current = screen();
    if (!current)
        return;
    // The native window knows its frame, which belongs to the outer size.
    create();
    const QRect area = current->geometry();
    // The frame is the gap between the outer and the inner rectangle on each side. QRect's right()
    // and bottom() lie one short of the true edge in both, so the differences still hold.
    const QMargins frame(geometry().left() - frameGeometry().left(),
                         geometry().top() - frameGeometry().top(),
                         frameGeometry().right() - geometry().right(),
                         frameGeometry().bottom() - geometry().bottom());
    // At 15 twips to the pixel, a screen 1080 pixels high is 16200 twips, so the grid starts at
    // 720 and is 14100 high.
    const BrowserGeometry placed = browserGeometry(
        QSize(twips::fromPixels(area.width()), twips::fromPixels(area.height())), toTwips(frame));
    m_placedFrame = frame;
    // The fixed size counts the inner area only: 1920 by 1080 with a frame of 8, 31, 8 and 8
    // leaves 1904 by 1041.
    const QSize inner(area.width() - frame.left() - frame.right(),
                      area.height() - frame.top() - frame.bottom());
    move(area.topLeft() + twips::toPixels(placed.window.topLeft()));
    setFixedSize(inner);
    m_grid->setGeometry(twips::toPixels(placed.grid.x(), placed.grid.y(), placed.grid.width(),
                                        placed.grid.height()));
}

void FrmStrainData::bringToFront() {
    show();
    raise();
    activateWindow();
}

void FrmStrainData::activate() {
    m_grid->refresh();
    emit activated();
}

void FrmStrainData::chooseRow(int row) {
    // The cursor has to be on the chosen row before its key is read below.
    m_model->setCurrentRow(row);
    const data::Cursor* cursor = m_data->recordset();
    if (!cursor || !cursor->hasCurrentRow())
        return;
    emit analysisChosen(cursor->bookmark().key);
}

void FrmStrainData::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool FrmStrainData::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) {
        // A frame that differs from the one measured at placement, as when the window system adds
        // it only on showing, calls for placing again.
        if (frameGeometry().marginsRemoved(m_placedFrame) != geometry())
            placeOnScreen();
        activate();
    }
    return QWidget::event(event);
}

} // namespace vantrel::forms
