// The plain POSIX file calls the kit's saves are written with, on every machine the
// game is built for. Windows' C library has most of them under the same names; what
// it lacks is stood in for here so that the saves read the same everywhere.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#ifdef _WIN32
#include <io.h>

// Windows has no symbolic links to follow here, no folder entries to flush, no
// permission bits to copy and no non-blocking opens; its files must be opened as
// bytes.
#define O_NONBLOCK 0
#define O_CLOEXEC O_NOINHERIT
#define O_NOCTTY 0
#define O_NOFOLLOW 0
#define O_DIRECTORY 0
#undef O_RDONLY
#define O_RDONLY (_O_RDONLY | _O_BINARY)
#undef O_WRONLY
#define O_WRONLY (_O_WRONLY | _O_BINARY)
#define fsync _commit
#define lstat stat
#undef S_ISLNK
#define S_ISLNK(mode) false
#define readlink(path, target, size) (-1)
inline int fchmod(int, int) { return 0; }
#endif
