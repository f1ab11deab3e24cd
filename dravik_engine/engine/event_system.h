#pragma once
// Chained and random events and their choices.

namespace dravik {

class Sim;
struct PendingEvent;

class EventSystem {
 public:
  explicit EventSystem(Sim& sim);

  void daily();
  void choose(const PendingEvent& pending, int choice);

 private:
  Sim& sim_;
};

}  // namespace dravik
