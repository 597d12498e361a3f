#pragma once

#include <sys/resource.h>

#include <csignal>

// Files larger than `bytes` cannot be written while it lives: a write error from the system,
// as from a full disk.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_old);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() { lift(); }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

    // The disk has room again.
    void lift()
    {
        if (m_lifted)
            return;
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
        m_lifted = true;
    }

private:
    rlimit m_old;
    void (*m_oldHandler)(int);
    bool m_lifted = false;
};
