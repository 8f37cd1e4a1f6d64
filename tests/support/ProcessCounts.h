#pragma once
// What this process holds, counted from /proc: open descriptors and threads, for tests that
// check that a component gives back everything it took.

#include <dirent.h>

inline int EntryCount(const char* directory) {
    int count = 0;
    if (DIR* dir = opendir(directory)) {
        while (readdir(dir) != nullptr) {
            ++count;
        }
        closedir(dir);
    }
    return count;
}

inline int OpenDescriptorCount() {
    return EntryCount("/proc/self/fd");
}

inline int ThreadCount() {
    return EntryCount("/proc/self/task");
}
