// What the client connection tells the program that owns it. The program's
// main frame implements this; the message numbers it used to receive the same
// news as window messages stay named here so each program can keep its own.
#pragma once

class ISocketOwner {
 public:
  virtual ~ISocketOwner() = default;
  // A connect completed without error.
  virtual void OnSocketConnected() = 0;
  // The server closed the connection; error is 0 for an orderly close.
  virtual void OnSocketClosed(int error) = 0;
  // Out-of-band data arrived.
  virtual void OnSocketOutOfBand(int error) = 0;
};

// The three notification numbers of one program.
struct SocketMessages {
  unsigned connected;
  unsigned closed;
  unsigned outOfBand;
};

// The chart client's numbers.
inline constexpr SocketMessages kChartClientSocketMessages{0x50F, 0x510, 0x511};
// The appointment client's numbers.
inline constexpr SocketMessages kAppointmentClientSocketMessages{0x409, 0x40A, 0x40B};
