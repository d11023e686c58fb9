#pragma once
// What the whole process writes on its standard error while one of these lives, the
// player's thread and the audio libraries included.
#include <unistd.h>

#include <cstdio>
#include <string>

class StderrCapture {
public:
    StderrCapture() : file_(std::tmpfile()), saved_(dup(STDERR_FILENO)) {
        std::fflush(stderr);
        dup2(fileno(file_), STDERR_FILENO);
    }
    ~StderrCapture() {
        Finish();
        std::fclose(file_);
    }
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;

    // Gives standard error back and returns what was written meanwhile.
    std::string Finish() {
        if (saved_ >= 0) {
            std::fflush(stderr);
            dup2(saved_, STDERR_FILENO);
            close(saved_);
            saved_ = -1;
        }
        std::string written;
        char block[4096];
        std::rewind(file_);
        for (size_t n; (n = std::fread(block, 1, sizeof block, file_)) > 0;) written.append(block, n);
        return written;
    }

private:
    FILE* const file_;
    int saved_;
};
