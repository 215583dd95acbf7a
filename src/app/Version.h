// The program's version: the project's version and, when built from a git checkout, the
// revision it was built from ("1.0.0+g373e21b"). `--version` prints it; summaries carry it.
#pragma once

const char* programVersion();
