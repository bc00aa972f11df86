#include "bridges/aax/JuceLibrary.h"

#include <juce_events/juce_events.h>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace tev
{

namespace
{

std::mutex usersLock;
int users = 0;
std::thread messageThread;

void runMessageThread(std::mutex& readyLock, std::condition_variable& readyCondition, bool& ready)
{
    juce::initialiseJuce_GUI();
    juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();
    {
        std::lock_guard<std::mutex> guard(readyLock);
        ready = true;
    }
    readyCondition.notify_one();
    juce::MessageManager::getInstance()->runDispatchLoop();
    juce::shutdownJuce_GUI();
}

} // namespace

void JuceLibrary::acquire()
{
    std::lock_guard<std::mutex> guard(usersLock);
    if (users++ > 0) return;
    std::mutex readyLock;
    std::condition_variable readyCondition;
    bool ready = false;
    messageThread = std::thread(runMessageThread, std::ref(readyLock), std::ref(readyCondition), std::ref(ready));
    std::unique_lock<std::mutex> wait(readyLock);
    readyCondition.wait(wait, [&ready] { return ready; });
}

void JuceLibrary::release()
{
    std::lock_guard<std::mutex> guard(usersLock);
    if (users == 0 || --users > 0) return;
    juce::MessageManager::getInstance()->stopDispatchLoop();
    messageThread.join();
}

} // namespace tev
