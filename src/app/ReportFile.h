// A file the program writes for the player to keep (the balancing report and its summaries),
// written safely: the bytes go to a new file made beside the target with exclusive creation
// (never an existing file, never through a link), are synced, and only then renamed over the
// target. A run that stops half-way leaves the old file as it was and no half-written one; a
// link at the target's name is replaced, not followed; a device, FIFO or socket there is refused
// and left as it is.
#pragma once

#include <string>

class ReportFile {
public:
    ReportFile() = default;
    ReportFile(const ReportFile&) = delete;
    ReportFile& operator=(const ReportFile&) = delete;
    ~ReportFile();  // drops the new file unless it was committed

    // Makes the new file beside `path`; "" or why it cannot be made.
    std::string open(const std::string& path);
    // Appends; "" or why the bytes could not be written.
    std::string write(const std::string& bytes);
    // Syncs the new file and puts it in the target's place; "" or what went wrong.
    std::string commit();

private:
    std::string path_;
    std::string temporary_;
    int fd_ = -1;
};
