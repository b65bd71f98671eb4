#pragma once
#include <functional>
#include <vector>

namespace engine {

/// The answers of a service waiting for the game loop. A service posts an answer when its work is
/// done and the answer runs at the next delivery, never inside the call that asked for it.
class AnswerQueue {
 public:
  using Answer = std::function<void()>;

  /// Queues `answer` for the next `Deliver`.
  void Post(Answer answer) { pending_.push_back(std::move(answer)); }
  /// Runs the answers posted before this call, in order; answers they post wait for the next one.
  void Deliver();
  size_t Pending() const { return pending_.size(); }
  /// Drops every answer not yet delivered.
  void Clear() { pending_.clear(); }

 private:
  std::vector<Answer> pending_;
};

}  // namespace engine
