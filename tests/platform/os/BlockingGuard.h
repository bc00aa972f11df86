// Runs a call that must not block on a FIFO, so that a test of it fails instead of hanging.
#pragma once

#include <chrono>
#include <fcntl.h>
#include <future>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

// Runs call on a thread of its own; true when it returns within limit. A call still running then is
// released from the FIFOs named (a writer opens and closes each, which ends any blocked open or read)
// and the answer is false.
template <typename Call>
bool returnsWithin(std::chrono::milliseconds limit, const std::vector<std::string>& fifos, Call call)
{
    std::packaged_task<void()> task(call);
    std::future<void> done = task.get_future();
    std::thread runner(std::move(task));
    const bool inTime = done.wait_for(limit) == std::future_status::ready;
    for (int round = 0;
         round < 200 && done.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready; ++round)
        for (const std::string& fifo : fifos)
        {
            const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) ::close(fd);
        }
    if (done.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
        runner.join();
    else
        runner.detach(); // still blocked elsewhere: the test has failed already
    return inTime;
}
