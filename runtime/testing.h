#pragma once
// Hooks for the test suites: scripted answers, recorded requests, queued events, and an
// End that can be observed instead of ending the test process.
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace rt::testing {

// Builds the toolkit for tests (no display needed) and puts the runtime in test mode:
// End then records the end, stops every further handler of the program, and unwinds the
// handler that called it (or whose DoEvents ran it) back to the event entry point.
void StartTestApplication(int& argc, char** argv);

struct MsgBoxCall {
    std::string Prompt;
    int16_t Buttons = 0;
    std::string Title;
};
// Answers every message box by calling the answerer instead of showing the box.
void SetMsgBoxAnswerer(std::function<int16_t(const MsgBoxCall&)> answerer);
const std::vector<MsgBoxCall>& MsgBoxCalls();

// Replaces the audio player behind sndPlaySoundA; the recorder sees each request as made.
using SoundPlayer = std::function<bool(std::span<const uint8_t> image, uint32_t flags)>;
void SetSoundPlayer(SoundPlayer player);

// Queues an event: it runs at the next DoEvents or in the event loop, in the order queued.
void Post(std::function<void()> event);

bool ProgramEnded();
// Clears the end and every hook, and drops queued events: a fresh program for the next test.
void Reset();

}  // namespace rt::testing
