// The connection control against the lab with the program's delivery: QSocketNotifier, and
// the Qt event loop letting waiting events run after each read.
#include "tests/support/LabScenarios.h"
#include "tests/support/NotifierDriver.h"

using namespace vandrel;
using namespace vandrel::test;

namespace {

TEST(ConnectionNotifier, ListsTheSampleServersWithTheirPings) {
    listsTheSampleServersWithTheirPings<NotifierDriver>();
}

TEST(ConnectionNotifier, PingsLeaveOutTheTimeTheGuiThreadStalled) {
    pingsLeaveOutTheTimeTheGuiThreadStalled<NotifierDriver>();
}

TEST(ConnectionNotifier, ReconnectsAfterTheMasterClosed) {
    reconnectsAfterTheMasterClosed<NotifierDriver>();
}

TEST(ConnectionNotifier, HoldsTheMasterBackWhileAHandlersBoxIsOpen) {
    holdsTheMasterBackWhileAHandlersBoxIsOpen<NotifierDriver>();
}

} // namespace
