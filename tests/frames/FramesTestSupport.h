// Helpers for the frame file and listing tests: open descriptor counts,
// running a step in a child process (as an unprivileged user, or with a file
// size limit that makes writes fail like a full disk), and exception capture.
#pragma once

#include <functional>
#include <string>

namespace framestest {

// Number of descriptors this process has open.
int OpenFdCount();

// Runs step in a forked child and returns the text it returned. With
// asUnprivileged, a child of root first becomes the user "nobody" so that
// permission bits apply; a non-root process is unprivileged already.
std::string RunInChild(const std::function<std::string()>& step, bool asUnprivileged);

// Makes the folder (and so its files) reachable for the unprivileged child.
void OpenUpForOthers(const std::string& folder);

// Runs step with writes limited to maxBytes per file, as a full disk would
// limit them; call it inside RunInChild.
void WithFileSizeLimit(long maxBytes, const std::function<void()>& step);

// Runs step with no descriptor left to open; call it inside RunInChild.
void WithNoFreeDescriptor(const std::function<void()>& step);

// Names a parameterised test after its case's name field.
struct CaseName {
    template <typename TestInfo>
    std::string operator()(const TestInfo& test) const
    {
        return test.param.name;
    }
};

// "Type: message" of what step throws, or "no error"; a write error adds the
// system's text for the errno it kept.
std::string Outcome(const std::function<void()>& step);

} // namespace framestest
