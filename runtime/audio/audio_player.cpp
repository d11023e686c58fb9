// The audio player module: sounds through Qt Multimedia to the desktop's audio server.
#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QByteArray>
#include <QCoreApplication>
#include <QMediaDevices>
#include <QPointer>
#include <QTimer>

#include <chrono>
#include <memory>

#include "runtime/audio/audio_module.h"

namespace {

// What the audio server is asked to hold ahead of what it plays. It starts a sound once
// it holds most of that, so this stays below the shortest sound; and it must outlast the
// longest pause between two feeds.
constexpr std::chrono::microseconds BufferTime{100000};
constexpr std::chrono::milliseconds FeedInterval{10};

void DropMessage(QtMsgType, const QMessageLogContext&, const QString&) {}

// Without an audio server the toolkit complains on stderr; to the game that is silence.
QAudioDevice DefaultOutput() {
    const QtMessageHandler previous = qInstallMessageHandler(DropMessage);
    QAudioDevice device = QMediaDevices::defaultAudioOutput();
    qInstallMessageHandler(previous);
    return device;
}

QAudioFormat FormatOf(const rt::WaveImage& wave) {
    QAudioFormat format;
    format.setSampleRate(static_cast<int>(wave.SamplesPerSec));
    format.setChannelCount(wave.Channels);
    format.setSampleFormat(wave.BitsPerSample == 8 ? QAudioFormat::UInt8 : QAudioFormat::Int16);
    return format;
}

// One sound at a time, written into the sink from the player's own copy of the samples:
// as much as the sink takes at once, so the audio server starts it at once, and the rest
// as room frees. The sink is kept for the next sound of the same format and device, and
// stopped once the server has played its sound out, so that nothing runs while the game
// is idle.
class Player : public QObject {
public:
    explicit Player(QObject* parent) : QObject(parent) {
        feed_.setTimerType(Qt::PreciseTimer);
        connect(&feed_, &QTimer::timeout, this, &Player::Feed);
    }

    bool Play(const uint8_t* image, const rt::WaveImage& wave) {
        const QAudioDevice device = DefaultOutput();
        const QAudioFormat format = FormatOf(wave);
        if (device.isNull() || !device.isFormatSupported(format)) return false;

        feed_.stop();
        if (sink_) sink_->stop();  // a new request ends the sound that still plays
        samples_ = QByteArray(reinterpret_cast<const char*>(image + wave.DataOffset),
                              static_cast<qsizetype>(wave.DataLength));
        written_ = 0;

        if (!sink_ || device_ != device || format_ != format) {
            sink_ = std::make_unique<QAudioSink>(device, format);
            // The server reports running dry once it has played everything written.
            connect(sink_.get(), &QAudioSink::stateChanged, this, &Player::StopWhenPlayedOut,
                    Qt::QueuedConnection);
            device_ = device;
            format_ = format;
        }
        // Asked afresh each time: a stopped sink would ask for what the server last granted.
        sink_->setBufferSize(static_cast<qsizetype>(format.bytesForDuration(BufferTime.count())));
        out_ = sink_->start();
        if (!out_ || sink_->error() != QAudio::NoError) return false;
        Feed();
        if (written_ < samples_.size()) feed_.start(FeedInterval);
        return true;
    }

private:
    void Feed() {
        const qint64 taken = out_->write(samples_.constData() + written_, samples_.size() - written_);
        if (taken > 0) written_ += taken;
        if (written_ >= samples_.size()) feed_.stop();
    }

    void StopWhenPlayedOut() {
        if (sink_->state() == QAudio::IdleState && written_ >= samples_.size()) sink_->stop();
    }

    QByteArray samples_;
    qsizetype written_ = 0;
    QAudioDevice device_;
    QAudioFormat format_;
    std::unique_ptr<QAudioSink> sink_;
    QIODevice* out_ = nullptr;  // the sink's, while it plays
    QTimer feed_;
};

QPointer<Player> player;  // made at the first request, gone with the application

}  // namespace

extern "C" __attribute__((visibility("default"))) bool tovpelko_audio_play(const uint8_t* image,
                                                                         const rt::WaveImage& wave) {
    static_assert(std::is_same_v<decltype(&tovpelko_audio_play), rt::audio::PlayFunction>);
    if (!QCoreApplication::instance()) return false;
    if (!player) player = new Player(QCoreApplication::instance());
    return player->Play(image, wave);
}
