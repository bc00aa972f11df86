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

// The hand-overs between the thread that starts or stops JUCE and the message thread.
std::mutex stateLock;
std::condition_variable stateChanged;
bool started = false;
bool stopRequestDone = false; // the stopping thread is done with the message manager

void runMessageThread()
{
    juce::initialiseJuce_GUI();
    juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();
    {
        std::lock_guard<std::mutex> guard(stateLock);
        started = true;
    }
    stateChanged.notify_all();
    juce::MessageManager::getInstance()->runDispatchLoop();
    // The loop ends while stopDispatchLoop may still be writing to the manager: wait for it to return
    // before the manager is deleted.
    {
        std::unique_lock<std::mutex> wait(stateLock);
        stateChanged.wait(wait, [] { return stopRequestDone; });
    }
    juce::shutdownJuce_GUI();
}

} // namespace

void JuceLibrary::acquire()
{
    std::lock_guard<std::mutex> guard(usersLock);
    if (users++ > 0) return;
    {
        std::lock_guard<std::mutex> state(stateLock);
        started = false;
        stopRequestDone = false;
    }
    messageThread = std::thread(runMessageThread);
    std::unique_lock<std::mutex> wait(stateLock);
    stateChanged.wait(wait, [] { return started; });
}

void JuceLibrary::release()
{
    std::lock_guard<std::mutex> guard(usersLock);
    if (users == 0 || --users > 0) return;
    juce::MessageManager::getInstance()->stopDispatchLoop();
    {
        std::lock_guard<std::mutex> state(stateLock);
        stopRequestDone = true;
    }
    stateChanged.notify_all();
    messageThread.join();
}

} // namespace tev
