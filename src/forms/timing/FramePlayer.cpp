#include "FramePlayer.h"

#include "forms/shared/ErrorText.h"
#include "video/VideoFrames.h"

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
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

namespace vantrel::forms::timing {

namespace {

// A file that never finishes loading is given up on, not waited for.
constexpr int kOpenTimeoutMs = 20000;
// The pictures kept around the frame shown, at most (and at least kMinKept).
constexpr std::size_t kKeptBytes = std::size_t{160} << 20;
constexpr std::int64_t kMinKept = 8;
// Frames decoded ahead of the one shown while the analyst looks at it.
constexpr std::int64_t kAhead = 3;
// A frame further ahead of the decoder than this is reached by a seek.
constexpr std::int64_t kSequentialMax = 90;
// A picture is never kept smaller than a still keeps it.
constexpr int kLeastBound = 1280;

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

// The decoder of the pictures shown while paused, on a thread of its own: it
// opens the file, then decodes whatever frame is asked last, keeping the
// pictures around it. Reports come through the callbacks, on its thread.
class FrameSource {
public:
    struct Reports {
        std::function<void(const video::VideoProperties&)> opened;
        std::function<void(const QString&)> failed;
        std::function<void(std::int64_t, const QImage&)> picture;
    };

    FrameSource(const QString& file, QSize bound, Reports reports)
        : m_file(file.toStdString()), m_bound(bound), m_reports(std::move(reports)),
          m_thread([this] { run(); }) {}

    ~FrameSource() {
        {
            std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_cancel = true;
        m_wake.notify_all();
        m_thread.join();
    }

    void request(std::int64_t frame) {
        {
            std::lock_guard lock(m_mutex);
            m_request = frame;
        }
        m_wake.notify_all();
    }

    void setBound(QSize bound) {
        std::lock_guard lock(m_mutex);
        m_bound = bound;
    }

    void setBudget(std::size_t bytes) {
        std::lock_guard lock(m_mutex);
        m_askedBudget = bytes;
    }

private:
    // The frame pulled last: the frames it stands for are known once the next one comes.
    struct Pulled {
        QImage picture; // as decoded
        std::int64_t first = 0;
    };

    void run() {
        try {
            m_reader = openReader();
        } catch (const std::exception& error) {
            if (!m_cancel)
                m_reports.failed(errorText(error));
            return;
        }
        const video::VideoProperties& properties = m_reader->properties();
        m_fps = properties.framesPerSecond;
        m_count = std::max<std::int64_t>(1, properties.frameCount);
        m_seekedToStart = true;
        m_reports.opened(properties);
        if (!(m_fps > 0) || !(properties.durationMs > 0))
            return;
        std::int64_t target = 0;
        bool served = true, asked = false;
        for (;;) {
            {
                std::unique_lock lock(m_mutex);
                m_wake.wait(lock, [&] {
                    return m_stop || m_request || (asked && served && wantsAhead(target));
                });
                if (m_stop)
                    return;
                if (m_request) {
                    target = *m_request;
                    m_request.reset();
                    served = false;
                    asked = true;
                }
                m_target = target;
                m_fit = m_bound;
                m_budget = m_askedBudget;
            }
            if (!served)
                served = serve(target);
            else
                pull();
        }
    }

    std::unique_ptr<video::VideoFrames> openReader() {
        video::VideoLimits limits;
        limits.cancel = &m_cancel;
        return std::make_unique<video::VideoFrames>(m_file, limits, video::FrameFormat::Bgrx);
    }

    bool newerRequest() {
        std::lock_guard lock(m_mutex);
        return m_stop || m_request.has_value();
    }

    // The pictures kept: as many as the budget holds of the size they are kept at.
    std::int64_t capacity() const {
        const auto bytes = static_cast<std::size_t>(std::max<qsizetype>(1, m_pictureBytes));
        return std::max<std::int64_t>(kMinKept, static_cast<std::int64_t>(m_budget / bytes));
    }

    // The first frame whose middle the picture at ms is on show for.
    std::int64_t firstFrameAt(double ms) const {
        return std::max<std::int64_t>(
            0, static_cast<std::int64_t>(std::ceil(ms * m_fps / 1000 - 0.5 - 1e-6)));
    }

    bool kept(std::int64_t frame) const { return m_kept.count(frame) > 0; }

    // Frames just ahead of the target are not decoded yet, and the decoder is near.
    bool wantsAhead(std::int64_t target) const {
        if (!m_reader || m_atEnd || !m_pulled || m_pulled->first > target + kAhead ||
            m_pulled->first < target - kSequentialMax)
            return false;
        for (std::int64_t f = target + 1; f <= std::min(target + kAhead, m_count - 1); ++f)
            if (!kept(f))
                return true;
        return false;
    }

    // Shows the target, decoding up to it; false when a newer request came first.
    bool serve(std::int64_t target) {
        if (!kept(target)) {
            const bool near = m_reader && !m_broken && !m_atEnd && m_pulled &&
                              m_pulled->first <= target &&
                              target - m_pulled->first <= kSequentialMax;
            if (!near && !seekFor(target))
                return newerRequest() ? false : give(target);
            while (!kept(target)) {
                if (newerRequest())
                    return false;
                if (!pull())
                    break;
            }
        }
        return give(target);
    }

    bool give(std::int64_t target) {
        if (auto found = m_kept.find(target); found != m_kept.end())
            m_reports.picture(target, found->second);
        else if (!m_last.isNull()) // the decoder failed before it: the last picture it gave
            m_reports.picture(target, m_last);
        return true;
    }

    // Puts the decoder on the keyframe before the target: further back when the
    // first frame it gives comes after the target (the leading frames of an
    // open group of pictures are not decoded from its keyframe).
    bool seekFor(std::int64_t target) {
        double at = (static_cast<double>(target) + 0.5) * 1000 / m_fps;
        for (int attempt = 0; attempt < 8; ++attempt) {
            if (m_cancel)
                return false;
            try {
                if (!m_reader || m_broken) {
                    m_reader.reset();
                    m_reader = openReader();
                    m_broken = false;
                }
                m_reader->seek(at);
            } catch (const std::exception&) {
                m_broken = true;
                return false;
            }
            m_pulled.reset();
            m_atEnd = false;
            m_seekedToStart = at <= 0;
            if (!pull())
                return false;
            if (m_pulled->first <= target || at <= 0)
                return true;
            at = std::max(0.0, at - 1000.0 * (1 << attempt));
        }
        return false;
    }

    // The next decoded frame; false at the end (or when the decoder failed).
    bool pull() {
        video::LumaFrame frame;
        bool got = false;
        try {
            got = m_reader && !m_broken && m_reader->next(frame);
        } catch (const std::exception&) {
            m_broken = true; // what was decoded stands; a seek opens the file again
        }
        if (!got) {
            if (m_pulled)
                keep(m_pulled->picture, m_pulled->first, m_count);
            m_pulled.reset();
            m_atEnd = true;
            return false;
        }
        const std::int64_t first = m_seekedToStart ? 0 : firstFrameAt(frame.ms);
        m_seekedToStart = false;
        if (m_pulled)
            keep(m_pulled->picture, m_pulled->first, first);
        const QImage decoded(frame.luma, frame.width, frame.height, frame.stride,
                             QImage::Format_RGB32);
        m_pulled = Pulled{decoded.copy(), first};
        return true;
    }

    // The picture stands for frames [from, to): those near the target are kept.
    void keep(const QImage& decoded, std::int64_t from, std::int64_t to) {
        if (m_pictureBytes == 0)
            m_pictureBytes = fitted(decoded).sizeInBytes();
        const std::int64_t reach = capacity();
        from = std::max(from, m_target - reach);
        to = std::min({to, m_count, m_target + reach});
        if (from >= to)
            return;
        const QImage picture = fitted(decoded);
        m_pictureBytes = picture.sizeInBytes();
        m_last = picture;
        for (std::int64_t f = from; f < to; ++f)
            m_kept[f] = picture;
        // The farthest from the target go first.
        while (static_cast<std::int64_t>(m_kept.size()) > reach) {
            const auto front = m_kept.begin();
            const auto back = std::prev(m_kept.end());
            if (m_target - front->first >= back->first - m_target)
                m_kept.erase(front);
            else
                m_kept.erase(back);
        }
    }

    QImage fitted(const QImage& decoded) const {
        const QSize fit =
            QSize(std::max(m_fit.width(), kLeastBound), std::max(m_fit.height(), kLeastBound));
        return decoded.width() > fit.width() || decoded.height() > fit.height()
                   ? decoded.scaled(fit, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                   : decoded;
    }

    // Set before the thread starts.
    const std::filesystem::path m_file;
    // Shared with the window's thread.
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::optional<std::int64_t> m_request;
    bool m_stop = false;
    std::atomic<bool> m_cancel{false};
    QSize m_bound;
    std::size_t m_askedBudget = kKeptBytes;
    Reports m_reports;
    // The decoder's thread only.
    std::unique_ptr<video::VideoFrames> m_reader;
    double m_fps = 0;
    std::int64_t m_count = 1;
    std::int64_t m_target = 0;
    QSize m_fit;
    std::size_t m_budget = kKeptBytes;
    qsizetype m_pictureBytes = 0;
    std::optional<Pulled> m_pulled;
    bool m_seekedToStart = false;
    bool m_atEnd = false;
    bool m_broken = false;
    std::map<std::int64_t, QImage> m_kept;
    QImage m_last;
    std::thread m_thread; // last: starts once the rest is made
};

FramePlayer::FramePlayer(QObject* parent) : QObject(parent), m_keptBytes(kKeptBytes) {
    m_openTimeout.setSingleShot(true);
    connect(&m_openTimeout, &QTimer::timeout, this, [this] {
        if (m_loading)
            fail(tr("The file took too long to open; it may be damaged."));
    });
}

FramePlayer::~FramePlayer() {
    m_source.reset();
    // The player goes before the sink and the output it feeds.
    if (m_media) {
        m_media->stop();
        m_media->setSource(QUrl());
        delete m_media;
    }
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
    const std::uint64_t generation = m_generation;
    // Reports from the decoder's thread are handled here, unless another file was opened since.
    auto here = [this, generation](auto handle) {
        QMetaObject::invokeMethod(
            this,
            [this, generation, handle] {
                if (generation == m_generation)
                    handle();
            },
            Qt::QueuedConnection);
    };
    FrameSource::Reports reports;
    reports.opened = [here, this](const video::VideoProperties& properties) {
        const double fps = properties.framesPerSecond, duration = properties.durationMs;
        const QSize size(properties.width, properties.height);
        here([this, fps, duration, size] { onOpened(fps, duration, size); });
    };
    reports.failed = [here, this](const QString& message) {
        here([this, message] { fail(message); });
    };
    reports.picture = [here, this](std::int64_t frame, const QImage& picture) {
        here([this, frame, picture] { onPicture(frame, picture); });
    };
    m_source = std::make_unique<FrameSource>(info.absoluteFilePath(), m_bound, std::move(reports));
    m_source->setBudget(m_keptBytes);
}

void FramePlayer::close() {
    ++m_generation;
    m_source.reset();
    m_loading = false;
    m_openTimeout.stop();
    stopPlaying();
    if (m_media) {
        m_media->stop();
        m_media->setSource(QUrl());
    }
    m_mediaReady = false;
    m_fps = 0;
    m_durationMs = 0;
    m_frameCount = 0;
    m_frame = 0;
    m_size = {};
    m_picture = QImage();
}

void FramePlayer::fail(const QString& message) {
    // One fault may be reported more than once.
    const bool opening = m_loading;
    close();
    if (opening)
        emit failed(message);
}

void FramePlayer::onOpened(double fps, double durationMs, QSize size) {
    if (!m_loading)
        return;
    if (!(fps > 0) || !std::isfinite(fps) || !(durationMs > 0) || size.isEmpty()) {
        fail(tr("The file holds no video that can be stepped through."));
        return;
    }
    m_loading = false;
    m_openTimeout.stop();
    m_fps = fps;
    m_durationMs = durationMs;
    m_frameCount = std::max<std::int64_t>(1, std::llround(durationMs * fps / 1000));
    m_size = size;
    m_frame = 0;
    request();
    emit opened();
    emit frameChanged(m_frame);
}

void FramePlayer::onPicture(std::int64_t frame, const QImage& picture) {
    if (m_playing || frame != m_frame || picture.isNull())
        return;
    m_picture = picture;
    emit pictureChanged();
}

void FramePlayer::request() {
    if (m_source)
        m_source->request(m_frame);
}

void FramePlayer::setPictureBound(QSize bound) {
    m_bound = bound;
    if (m_source)
        m_source->setBound(bound);
}

void FramePlayer::setKeptBytes(std::size_t bytes) {
    m_keptBytes = bytes;
    if (m_source)
        m_source->setBudget(bytes);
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
    if (m_playing) {
        m_media->pause();
        stopPlaying();
    }
    m_frame = std::clamp<std::int64_t>(frame, 0, m_frameCount - 1);
    emit frameChanged(m_frame);
    request();
}

// Qt Multimedia plays; it is made on the first play, since stepping never needs it.
void FramePlayer::ensureMedia() {
    if (!m_media) {
        m_sink = new QVideoSink(this);
        m_media = new QMediaPlayer(this);
        m_media->setVideoOutput(m_sink);
        // Without a sound device an audio output crashes the player at exit.
        if (!QMediaDevices::audioOutputs().isEmpty()) {
            m_audio = new QAudioOutput(this);
            m_media->setAudioOutput(m_audio);
        }
        connect(m_media, &QMediaPlayer::mediaStatusChanged, this, &FramePlayer::onMediaStatus);
        connect(m_media, &QMediaPlayer::errorOccurred, this, [this] {
            if (m_playing) {
                qWarning("The video cannot be played: %s", qPrintable(m_media->errorString()));
                stopPlaying();
                request();
            }
        });
        connect(m_sink, &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame& frame) {
            if (!frame.isValid() || !m_playing)
                return;
            m_picture = pictureOf(frame);
            emit pictureChanged();
        });
        connect(m_media, &QMediaPlayer::positionChanged, this, [this](qint64 position) {
            if (!m_playing)
                return;
            const std::int64_t now = frameAtMs(static_cast<double>(position));
            if (now != m_frame) {
                m_frame = now;
                emit frameChanged(m_frame);
            }
        });
    }
    if (m_media->source().isEmpty()) {
        m_mediaReady = false;
        m_media->setSource(QUrl::fromLocalFile(QFileInfo(m_file).absoluteFilePath()));
    }
}

void FramePlayer::onMediaStatus() {
    switch (m_media->mediaStatus()) {
    case QMediaPlayer::LoadedMedia:
        if (!m_mediaReady) {
            m_mediaReady = true;
            if (m_playing)
                startMedia();
        }
        break;
    case QMediaPlayer::EndOfMedia:
        if (m_playing) {
            stopPlaying();
            m_frame = m_frameCount - 1;
            emit frameChanged(m_frame);
            request();
        }
        break;
    case QMediaPlayer::InvalidMedia:
        if (m_playing) {
            stopPlaying();
            request();
        }
        break;
    default:
        break;
    }
}

void FramePlayer::startMedia() {
    m_media->pause();
    // The middle of the frame: never the edge a rounding could put in the one before.
    m_media->setPosition(std::llround((static_cast<double>(m_frame) + 0.5) * 1000 / m_fps));
    m_media->setPlaybackRate(m_rate);
    m_media->play();
}

void FramePlayer::stopPlaying() {
    if (!m_playing)
        return;
    m_playing = false;
    emit playingChanged(false);
}

void FramePlayer::play() {
    if (m_frameCount <= 0 || m_playing)
        return;
    if (m_frame >= m_frameCount - 1)
        showFrame(0);
    m_playing = true;
    emit playingChanged(true);
    ensureMedia();
    if (m_mediaReady)
        startMedia();
}

void FramePlayer::pause() {
    if (!m_playing)
        return;
    m_media->pause();
    stopPlaying();
    // The frame taken is shown exactly, not the one the player stopped on.
    m_frame = frameAtMs(static_cast<double>(m_media->position()));
    emit frameChanged(m_frame);
    request();
}

void FramePlayer::setSpeed(double rate) {
    m_rate = rate;
    if (m_media && m_playing)
        m_media->setPlaybackRate(rate);
}

QImage FramePlayer::picture() const {
    return m_picture;
}

} // namespace vantrel::forms::timing
