#include "FrmStrainData.h"

#include "BrowserDataControl.h"
#include "BrowserGeometry.h"
#include "BrowserModel.h"
#include "DbGrid.h"
#include "data/Cursor.h"
#include "forms/shared/AppIcon.h"
#include "forms/shared/DefaultButton.h"
#include "forms/shared/KeyReader.h"
#include "forms/shared/LegacyFont.h"
#include "forms/shared/Place.h"
#include "forms/shared/TeamPassword.h"
#include "forms/shared/Translations.h"
#include "forms/shared/Twips.h"
#include "platform/Platform.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWindow>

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
      m_close(place(new QPushButton(tr("&Close")), "cmdClose", this, {3480, 10680, 1215, 375})),
      m_label(place(new QLabel(tr("Vantrel Data")), "Label1", this, {4200, 240, 2655, 375})),
      m_data(new BrowserDataControl(this)), m_model(new BrowserModel(this)) {
    setObjectName(QStringLiteral("frmStrainData"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(translated("vantrel::forms::FrmStrainData", kCaption));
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
    m_close->setToolTip(tr("Return to main screen"));
    m_close->setDefault(true);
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
    m_model->setCursor(nullptr);
}

void FrmStrainData::load(data::Cursor* keysFrom) {
    placeOnScreen();
    // A slow server is told about, with Cancel, except while the grid
    // paints: events let in then would paint on top of the paint.
    data::WaitHook told = teamWaitHook(m_platform, this);
    data::WaitHook waiting = [told, model = QPointer<BrowserModel>(m_model)](
                                 data::WaitFor what,
                                 const std::string& server) -> std::unique_ptr<data::ServerWait> {
        if (model && model->readingForView())
            return nullptr;
        return told(what, server);
    };
    const QString failure = m_data->openDatabase(m_database, keysFrom, std::move(waiting));
    if (!failure.isEmpty())
        m_platform.inform(this,
                          translated("vantrel::forms::FrmStrainData", kNoDatabase).arg(failure),
                          platform::Icon::Exclamation);
    m_model->setCursor(m_data->recordset());
    m_grid->setBrowserModel(m_model);
    if (KeyReader* reader = m_data->keyReader())
        connect(reader, &KeyReader::keysRead, m_model, &BrowserModel::keysRead);
}

namespace {

// The frame the window manager has put around a window, as it announces it;
// nothing before it has framed the window. QWidget's own frame geometry may
// lag behind: it follows only the moves the window system reports.
QMargins frameOf(const QWidget* window) {
    const QWindow* handle = window->windowHandle();
    if (!handle)
        return {};
    const QMargins frame = handle->frameMargins();
    const QSize limit = window->screen() ? window->screen()->size() / 4 : QSize(400, 400);
    const bool plausible = frame.left() >= 0 && frame.top() >= 0 && frame.right() >= 0 &&
                           frame.bottom() >= 0 && frame.left() + frame.right() < limit.width() &&
                           frame.top() + frame.bottom() < limit.height();
    return plausible ? frame : QMargins();
}

} // namespace

// Until the window manager has framed the browser, the frame of another
// window of the program stands in for it, so that the outer size is nearly
// right from the start.
QMargins FrmStrainData::expectedFrame() const {
    if (const QMargins own = frameOf(this); !own.isNull())
        return own;
    for (const QWidget* other : QApplication::topLevelWidgets()) {
        if (other == this || !other->isVisible())
            continue;
        if (const QMargins frame = frameOf(other); !frame.isNull())
            return frame;
    }
    return {};
}

void FrmStrainData::placeOnScreen() {
    const QScreen* current = screen();
    if (!current)
        return;
    create();
    // The part of the screen windows may take: a desktop's panels stay in view.
    const QRect area = current->availableGeometry();
    const QMargins frame = expectedFrame();
    m_placedFrame = frame;
    const BrowserGeometry placed = browserGeometry(
        QSize(twips::fromPixels(area.width()), twips::fromPixels(area.height())), toTwips(frame));
    // At a fractional scale the device pixels of the inner size are rounded,
    // up as often as not: a pixel less never reaches past the screen's edge.
    const qreal ratio = current->devicePixelRatio();
    const int rounding = ratio != qreal(qRound(ratio)) ? 1 : 0;
    const QSize inner(area.width() - frame.left() - frame.right() - rounding,
                      area.height() - frame.top() - frame.bottom() - rounding);
    // The inner area goes inside the frame: the frame's top-left corner then
    // lies on the screen's, whatever the window system knew of the frame.
    setFixedSize(inner);
    setGeometry(QRect(area.topLeft() + twips::toPixels(placed.window.topLeft()) +
                          QPoint(frame.left(), frame.top()),
                      inner));
    m_grid->setGeometry(twips::toPixels(placed.grid.x(), placed.grid.y(), placed.grid.width(),
                                        placed.grid.height()));
    m_close->setGeometry(twips::toPixels(placed.close.x(), placed.close.y(), placed.close.width(),
                                         placed.close.height()));
}

// Looks again now and then until the window manager has framed the window,
// and places it again when its frame is not the one it was placed with.
void FrmStrainData::fitToFrame(int checksLeft) {
    const QMargins frame = frameOf(this);
    if (frame.isNull()) {
        if (checksLeft > 0)
            QTimer::singleShot(kFrameCheckMs, this,
                               [this, checksLeft] { fitToFrame(checksLeft - 1); });
        return;
    }
    if (frame != m_placedFrame)
        placeOnScreen();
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
    switch (event->type()) {
    case QEvent::Show:
        QTimer::singleShot(0, this, [this] { fitToFrame(kFrameChecks); });
        break;
    case QEvent::Move:
    case QEvent::Resize:
        fitToFrame(0);
        break;
    case QEvent::WindowActivate:
        fitToFrame(0);
        activate();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

} // namespace vantrel::forms
