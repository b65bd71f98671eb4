#pragma once
#include <functional>
#include <utility>
#include <vector>

namespace engine {

/// A multicast callback. Handlers added or removed while it is raised take effect at the next raise.
template <typename... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;
  using Token = int;

  Token Subscribe(Handler handler) {
    const Token token = ++lastToken_;
    handlers_.push_back({token, std::move(handler)});
    return token;
  }
  void Unsubscribe(Token token) {
    std::erase_if(handlers_, [token](const Entry& e) { return e.token == token; });
  }
  void Clear() { handlers_.clear(); }
  bool Empty() const { return handlers_.empty(); }
  size_t Count() const { return handlers_.size(); }

  void Invoke(Args... args) const {
    const auto snapshot = handlers_;
    for (const Entry& e : snapshot) e.handler(args...);
  }
  void operator()(Args... args) const { Invoke(args...); }

 private:
  struct Entry {
    Token token;
    Handler handler;
  };
  std::vector<Entry> handlers_;
  Token lastToken_ = 0;
};

}  // namespace engine
