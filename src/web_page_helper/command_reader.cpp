/*
 * Each wake of the notifier does one read, adds the bytes to a pending buffer and emits the
 * complete lines in it; a partial line waits for later input.
 */
#include "command_reader.h"

#include <cerrno>
#include <unistd.h>

namespace {
// A line longer than this is not a command of the app: reading stops there.
constexpr qsizetype kMaxLine = 1 << 20;
} // namespace

CommandReader::CommandReader(int fd, QObject *parent)
    : QObject(parent)
    , m_fd(fd)
    , m_notifier(fd, QSocketNotifier::Read)
{
    connect(&m_notifier, &QSocketNotifier::activated, this, &CommandReader::readAvailable);
}

void CommandReader::readAvailable()
{
    char buffer[4096];
    const ssize_t count = ::read(m_fd, buffer, sizeof buffer);
    if (count < 0 && (errno == EINTR || errno == EAGAIN))
        return;
    if (count <= 0) {
        // A descriptor at its end stays readable, so the notifier would otherwise fire again and
        // again.
        m_notifier.setEnabled(false);
        emit ended();
        return;
    }
    m_pending.append(buffer, count);
    qsizetype end;
    while ((end = m_pending.indexOf('\n')) >= 0) {
        const QByteArray line = m_pending.left(end);
        m_pending.remove(0, end + 1);
        emit command(line);
    }
    // Only an unfinished line is left here to measure.
    if (m_pending.size() > kMaxLine) {
        m_notifier.setEnabled(false);
        emit ended();
    }
}
