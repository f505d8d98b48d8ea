// The appointment client's side of the program link, as a program of its
// own: waits until the chart client is ready, writes the text given as the
// argument into the link block, signals it, and waits for "ready" again.
// Exit status 0 when the text was taken, 1 when the link was never ready,
// 2 when the text was not taken in time.
#include <string>

#include "LinkShm.h"
#include "NamedEvent.h"

int main(int argc, char** argv) {
  if (argc < 2) return 3;
  constexpr int kWaitMs = 20000;
  NamedEvent link, ready;
  CLinkShm shm;
  if (!link.Create(CLinkShm::kEventLink) || !ready.Create(CLinkShm::kEventReady) || !shm.Create()) return 3;
  if (!ready.Wait(kWaitMs)) return 1;
  ready.Reset();
  const auto block = CLinkShm::MakeBlock(argv[1]);
  if (!shm.Write(block.data()) || !link.Set()) return 3;
  return ready.Wait(kWaitMs) ? 0 : 2;
}
