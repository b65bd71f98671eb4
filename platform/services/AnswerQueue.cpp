#include "platform/services/AnswerQueue.hpp"

namespace engine {

void AnswerQueue::Deliver() {
  // Swapped out first: an answer may ask the service again, and that answer belongs to the next frame.
  std::vector<Answer> ready;
  ready.swap(pending_);
  for (Answer& answer : ready) answer();
}

}  // namespace engine
