#include "runtime/sound.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QByteArray>
#include <QCoreApplication>
#include <QMediaDevices>
#include <QPointer>
#include <QTimer>

#include <chrono>
#include <memory>

#include "runtime/testing.h"
#include "runtime/wave.h"

namespace rt {
namespace {

constexpr uint32_t SupportedFlags = SND_ASYNC | SND_NODEFAULT | SND_MEMORY;

// After a sound's own length, time for the audio server to play out what it still holds.
constexpr std::chrono::milliseconds PlayOutMargin{500};

QAudioFormat FormatOf(const WaveImage& wave) {
    QAudioFormat format;
    format.setSampleRate(static_cast<int>(wave.SamplesPerSec));
    format.setChannelCount(wave.Channels);
    format.setSampleFormat(wave.BitsPerSample == 8 ? QAudioFormat::UInt8 : QAudioFormat::Int16);
    return format;
}

// One sound at a time: a sink that reads its own copy of the samples. The sink is kept for
// the next sound of the same format and device, and stopped once its sound has played out,
// so that nothing polls while the game is idle.
class Player : public QObject {
public:
    explicit Player(QObject* parent) : QObject(parent) {
        playedOut_.setSingleShot(true);
        connect(&playedOut_, &QTimer::timeout, this, [this] { sink_->stop(); });
    }

    bool Play(std::span<const uint8_t> image, const WaveImage& wave) {
        const QAudioDevice device = QMediaDevices::defaultAudioOutput();
        const QAudioFormat format = FormatOf(wave);
        if (device.isNull() || !device.isFormatSupported(format)) return false;

        playedOut_.stop();
        if (sink_) sink_->stop();  // a new request ends the sound that still plays
        buffer_.close();
        samples_ = QByteArray(reinterpret_cast<const char*>(image.data() + wave.DataOffset),
                              static_cast<qsizetype>(wave.DataLength));
        buffer_.setBuffer(&samples_);
        buffer_.open(QIODevice::ReadOnly);

        if (!sink_ || device_ != device || format_ != format) {
            sink_ = std::make_unique<QAudioSink>(device, format);
            device_ = device;
            format_ = format;
        }
        sink_->start(&buffer_);
        if (sink_->error() != QAudio::NoError) return false;
        const auto length = std::chrono::microseconds(format.durationForBytes(samples_.size()));
        playedOut_.start(std::chrono::duration_cast<std::chrono::milliseconds>(length) + PlayOutMargin);
        return true;
    }

private:
    QByteArray samples_;
    QBuffer buffer_;
    QAudioDevice device_;
    QAudioFormat format_;
    std::unique_ptr<QAudioSink> sink_;
    QTimer playedOut_;
};

testing::SoundPlayer testPlayer;
QPointer<Player> player;  // made at the first request, gone with the application

}  // namespace

bool sndPlaySoundA(std::span<const uint8_t> image, uint32_t flags) {
    if (testPlayer) return testPlayer(image, flags);
    if (flags != SupportedFlags) return false;
    const std::optional<WaveImage> wave = ParseWaveImage(image);
    if (!wave || !QCoreApplication::instance()) return false;
    if (!player) player = new Player(QCoreApplication::instance());
    return player->Play(image, *wave);
}

namespace testing {

void SetSoundPlayer(SoundPlayer recorder) { testPlayer = std::move(recorder); }

}  // namespace testing
}  // namespace rt
