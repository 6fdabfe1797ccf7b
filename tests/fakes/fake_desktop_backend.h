#pragma once

#include "desktops/desktop_backend.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace orvenda::test {

// A desktop held in memory. Its state lives outside, so a test can look at it after the
// backend has been handed to the code under test.
class FakeDesktopBackend : public DesktopBackend {
public:
    struct State {
        std::string id = "fake";
        bool available = true;
        std::string service; // the bus name it takes once it runs, if any
        int probes = 0;      // calls of Available()
        std::optional<CurrentWallpaper> current;
        std::vector<CurrentWallpaper> sets; // every successful Set, in order
        int failedSets = 0;
        bool failSet = false;
        bool failRead = false;
    };

    explicit FakeDesktopBackend(State* state) : s_(state) {}

    std::string Id() const override { return s_->id; }
    bool Available() override {
        ++s_->probes;
        return s_->available;
    }
    std::string ServiceName() const override { return s_->service; }
    std::string StyleFor(bool tile) const override { return tile ? "tile" : "stretch"; }
    std::string SpanningStyle() const override { return "span"; }
    bool IsStyle(const std::string& style) const override {
        return style == "tile" || style == "stretch" || style == "zoom" || style == "span";
    }
    std::optional<CurrentWallpaper> ReadCurrent() override {
        if (s_->failRead)
            throw std::runtime_error("cannot read");
        return s_->current;
    }
    void Set(const std::string& file, const std::string& style) override {
        if (s_->failSet) {
            ++s_->failedSets;
            throw std::runtime_error("refused");
        }
        s_->current = CurrentWallpaper{file, style};
        s_->sets.push_back(*s_->current);
    }
    void SetWithDark(const std::string& file, const std::string& darkFile,
                     const std::string& style) override {
        Set(file, style);
        s_->current->darkFile = s_->sets.back().darkFile = darkFile;
    }

private:
    State* s_;
};

} // namespace orvenda::test
