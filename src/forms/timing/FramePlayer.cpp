#include "FramePlayer.h"

#include <QAudioDevice> // before QAudioOutput, whose header needs it whole
#include <QAudioOutput>
#include <QCoreApplication>
#include <QFileInfo>
#include <QMediaDevices>
#include <QMediaMetaData>
#include <QMediaPlayer>
#include <QUrl>
#include <QVideoFrame>
#include <QVideoFrameFormat>
#include <QVideoSink>

#include <algorithm>
#include <cmath>

namespace vantrel::forms::timing {

namespace {

// A file that never finishes loading is given up on, not waited for.
constexpr int kOpenTimeoutMs = 20000;

QString tr(const char* text) {
    return QCoreApplication::translate("FramePlayer", text);
}

// Y'CbCr to R'G'B' in 1/1024ths: the luma gain, then Cr to red, Cb and Cr to
// green, Cb to blue.
struct YuvCoefficients {
    int y, rv, gu, gv, bu;
    int yOffset;
};

YuvCoefficients coefficientsOf(const QVideoFrameFormat& format) {
    const bool hd = format.colorSpace() == QVideoFrameFormat::ColorSpace_Undefined
                        ? format.frameHeight() > 576
                        : format.colorSpace() != QVideoFrameFormat::ColorSpace_BT601;
    const bool full = format.colorRange() == QVideoFrameFormat::ColorRange_Full;
    const double luma = full ? 1.0 : 255.0 / 219.0;
    const double chroma = full ? 1.0 : 255.0 / 224.0;
    const double kr = hd ? 0.2126 : 0.299, kb = hd ? 0.0722 : 0.114, kg = 1 - kr - kb;
    auto fixed = [](double v) { return static_cast<int>(std::lround(v * 1024)); };
    return {fixed(luma),
            fixed(chroma * 2 * (1 - kr)),
            fixed(chroma * 2 * (1 - kb) * kb / kg),
            fixed(chroma * 2 * (1 - kr) * kr / kg),
            fixed(chroma * 2 * (1 - kb)),
            full ? 0 : 16};
}

} // namespace

QImage pictureOf(const QVideoFrame& frame) {
    const QVideoFrameFormat::PixelFormat format = frame.pixelFormat();
    const bool planar = format == QVideoFrameFormat::Format_YUV420P ||
                        format == QVideoFrameFormat::Format_YV12 ||
                        format == QVideoFrameFormat::Format_NV12;
    if (!planar || frame.rotationAngle() != QVideoFrame::Rotation0 || frame.mirrored())
        return frame.toImage();
    QVideoFrame mapped(frame);
    if (!mapped.map(QVideoFrame::ReadOnly))
        return frame.toImage();
    const int width = mapped.width(), height = mapped.height();
    QImage picture(width, height, QImage::Format_RGB32);
    const YuvCoefficients c = coefficientsOf(mapped.surfaceFormat());
    const bool nv12 = format == QVideoFrameFormat::Format_NV12;
    // YV12 holds Cr before Cb; NV12 holds them interleaved in one plane.
    const int uPlane = format == QVideoFrameFormat::Format_YV12 ? 2 : 1;
    const int vPlane = format == QVideoFrameFormat::Format_YV12 ? 1 : 2;
    auto clamp = [](int v) { return static_cast<unsigned>(std::clamp(v >> 10, 0, 255)); };
    for (int y = 0; y < height; ++y) {
        const uchar* luma = mapped.bits(0) + static_cast<qsizetype>(y) * mapped.bytesPerLine(0);
        const qsizetype half = y / 2;
        const uchar* u = mapped.bits(uPlane) + half * mapped.bytesPerLine(uPlane);
        const uchar* v = nv12 ? u + 1 : mapped.bits(vPlane) + half * mapped.bytesPerLine(vPlane);
        const int step = nv12 ? 2 : 1;
        auto* out = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const int l = (luma[x] - c.yOffset) * c.y;
            const int cb = u[(x / 2) * step] - 128, cr = v[(x / 2) * step] - 128;
            out[x] = 0xff000000u | clamp(l + c.rv * cr) << 16 |
                     clamp(l - c.gu * cb - c.gv * cr) << 8 | clamp(l + c.bu * cb);
        }
    }
    mapped.unmap();
    return picture;
}

void chooseMediaBackend() {
#ifndef Q_OS_WIN
    // Windows has one backend, Media Foundation's, which Qt takes itself.
    if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", "gstreamer");
#endif
}

FramePlayer::FramePlayer(QObject* parent)
    : QObject(parent), m_sink(new QVideoSink(this)), m_player(new QMediaPlayer(this)) {
    m_player->setVideoOutput(m_sink);
    // Without a sound device an audio output crashes the player at exit.
    if (!QMediaDevices::audioOutputs().isEmpty()) {
        m_audio = new QAudioOutput(this);
        m_player->setAudioOutput(m_audio);
    }
    m_openTimeout.setSingleShot(true);
    connect(&m_openTimeout, &QTimer::timeout, this, [this] {
        if (m_loading)
            fail(tr("The file took too long to open; it may be damaged."));
    });
    connect(m_player, &QMediaPlayer::mediaStatusChanged, this, &FramePlayer::onStatus);
    connect(m_player, &QMediaPlayer::errorOccurred, this, &FramePlayer::onError);
    connect(m_sink, &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame& frame) {
        if (!frame.isValid() || m_loading)
            return;
        m_picture = pictureOf(frame);
        emit pictureChanged();
    });
    connect(m_player, &QMediaPlayer::positionChanged, this, [this](qint64 position) {
        if (!m_playing)
            return;
        const std::int64_t now = frameAtMs(static_cast<double>(position));
        if (now != m_frame) {
            m_frame = now;
            emit frameChanged(m_frame);
        }
    });
    connect(m_player, &QMediaPlayer::playbackStateChanged, this,
            [this](QMediaPlayer::PlaybackState state) {
                const bool playing = state == QMediaPlayer::PlayingState;
                if (playing == m_playing)
                    return;
                m_playing = playing;
                emit playingChanged(m_playing);
            });
}

FramePlayer::~FramePlayer() {
    // The player goes before the sink and the output it feeds.
    m_player->stop();
    m_player->setSource(QUrl());
    delete m_player;
}

void FramePlayer::open(const QString& file) {
    close();
    m_file = file;
    const QFileInfo info(file);
    m_loading = true;
    if (!info.isFile()) {
        fail(tr("The file is not there."));
        return;
    }
    if (info.size() == 0) {
        fail(tr("The file is empty."));
        return;
    }
    m_openTimeout.start(kOpenTimeoutMs);
    m_player->setSource(QUrl::fromLocalFile(info.absoluteFilePath()));
}

void FramePlayer::close() {
    m_loading = false;
    m_openTimeout.stop();
    m_player->stop();
    m_player->setSource(QUrl());
    m_fps = 0;
    m_durationMs = 0;
    m_frameCount = 0;
    m_frame = 0;
    m_picture = QImage();
}

void FramePlayer::fail(const QString& message) {
    // The player may report one fault more than once (an error, then the media invalid).
    const bool opening = m_loading;
    close();
    if (opening)
        emit failed(message);
}

void FramePlayer::onStatus() {
    const QMediaPlayer::MediaStatus status = m_player->mediaStatus();
    if (status == QMediaPlayer::InvalidMedia) {
        onError();
        return;
    }
    if (status == QMediaPlayer::EndOfMedia && m_frameCount > 0) {
        m_frame = m_frameCount - 1;
        emit frameChanged(m_frame);
        seekToFrame();
        return;
    }
    if (!m_loading || status != QMediaPlayer::LoadedMedia)
        return;
    m_loading = false;
    m_openTimeout.stop();
    const double fps = m_player->metaData().value(QMediaMetaData::VideoFrameRate).toDouble();
    const double duration = static_cast<double>(m_player->duration());
    if (!m_player->hasVideo() || !(fps > 0) || !std::isfinite(fps) || !(duration > 0)) {
        fail(tr("The file holds no video that can be stepped through."));
        return;
    }
    m_fps = fps;
    m_durationMs = duration;
    m_frameCount = std::max<std::int64_t>(1, std::llround(duration * fps / 1000));
    m_frame = 0;
    m_player->pause();
    seekToFrame();
    emit opened();
    emit frameChanged(m_frame);
}

void FramePlayer::onError() {
    if (!m_loading)
        return; // a video shown keeps its last picture
    QString detail = m_player->errorString();
    QString message = detail.isEmpty() ? tr("The file is not a video that can be played.")
                                       : tr("The file cannot be played: %1").arg(detail);
    if (m_player->error() == QMediaPlayer::FormatError ||
        m_player->mediaStatus() == QMediaPlayer::InvalidMedia)
        message += QLatin1Char('\n') +
                   tr("If it is a video, the codec it needs may be missing: install the packages "
                      "gstreamer1.0-libav and gstreamer1.0-plugins-good.");
    fail(message);
}

double FramePlayer::msOfFrame(std::int64_t frame) const {
    return m_fps > 0 ? static_cast<double>(frame) * 1000 / m_fps : 0;
}

std::int64_t FramePlayer::frameAtMs(double ms) const {
    if (m_frameCount <= 0)
        return 0;
    // A hair over, so that the start of a frame read back is that frame.
    const auto frame = static_cast<std::int64_t>(std::floor(ms * m_fps / 1000 + 1e-6));
    return std::clamp<std::int64_t>(frame, 0, m_frameCount - 1);
}

void FramePlayer::showFrame(std::int64_t frame) {
    if (m_frameCount <= 0)
        return;
    if (m_playing)
        m_player->pause();
    m_frame = std::clamp<std::int64_t>(frame, 0, m_frameCount - 1);
    emit frameChanged(m_frame);
    seekToFrame();
}

void FramePlayer::seekToFrame() {
    // The middle of the frame: never the edge a rounding could put in the one before.
    m_player->setPosition(std::llround((static_cast<double>(m_frame) + 0.5) * 1000 / m_fps));
}

void FramePlayer::play() {
    if (m_frameCount <= 0)
        return;
    if (m_frame >= m_frameCount - 1)
        showFrame(0);
    m_player->play();
}

void FramePlayer::pause() {
    if (!m_playing)
        return;
    m_player->pause();
    // The frame taken is shown exactly, not the one the pipeline stopped on.
    m_frame = frameAtMs(static_cast<double>(m_player->position()));
    emit frameChanged(m_frame);
    seekToFrame();
}

void FramePlayer::setSpeed(double rate) {
    m_player->setPlaybackRate(rate);
}

QImage FramePlayer::picture() const {
    return m_picture;
}

} // namespace vantrel::forms::timing
