// Message boxes a bridge shows inside aaxhost.exe are answered as a user at the host would: each box's
// text goes to the standard error stream and the box is closed with OK, so no run waits on one (under
// Wine's null driver nobody could press the button).
#pragma once

namespace aaxhost
{

// Answers the message boxes this thread shows from now on (the bridge's, while it loads on it).
void answerMessageBoxes();

} // namespace aaxhost
