// Writing a file at a path someone named (a screenshot, the settings, a replay, a report)
// without replacing anything that is not a file of ours.
//
// The rules every writer follows:
// - The target is a regular file or nothing. A device, a FIFO, a folder or a socket there is
//   refused with the reason and left exactly as it is.
// - A symlink is followed to the file it names (a dangling one to the place it names), and that
//   file is the one replaced: the link stays a link, as with the shell's ">".
// - The bytes go to a new temporary file beside the file itself, created exclusively and without
//   following links ("<file>.tmp.XXXXXX", a name of its own each time), so neither a planted
//   link nor a leftover is ever opened. It is fsynced and renamed over the file, then the
//   folder is fsynced: a crash leaves the old file or the new one, never half of one. On any
//   failure before the rename the temporary file is removed and the old file is untouched.
// - Nothing else is removed or renamed. A process killed mid-write leaves its temporary file
//   behind, under its own name.
#pragma once

#include <string>
#include <string_view>

namespace engine {

struct FileTarget {
    std::string path;     // the file itself, symlinks followed (what gets replaced or created)
    std::string problem;  // empty, or why no file can be written there
};

// Follows symlinks from `path` to the file they name; a missing file is fine, anything but a
// regular file, or an error other than "not found" on the way, is a problem.
FileTarget resolveFileTarget(const std::string& path);

// Puts `bytes` at `path` by the rules above, the new file with `mode` (less the umask). Returns
// empty on success, else one line saying what went wrong and what was kept.
std::string writeFileSafely(const std::string& path, std::string_view bytes, unsigned mode = 0644);

}  // namespace engine
