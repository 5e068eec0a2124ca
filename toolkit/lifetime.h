// Whether an object outlived a call that runs the event loop (a modal
// prompt): the host's letters keep arriving meanwhile and may close the
// window whose handler is waiting.
#pragma once

#include <memory>

class Lifetime {
  public:
    class Watch {
      public:
        bool alive() const { return !token.expired(); }

      private:
        friend class Lifetime;
        explicit Watch(std::weak_ptr<const char> of) : token(std::move(of)) {}
        std::weak_ptr<const char> token;
    };

    Lifetime() = default;
    // A copy is a new life of its own.
    Lifetime(const Lifetime&) {}
    Lifetime& operator=(const Lifetime&) { return *this; }

    Watch watch() const { return Watch(token); }

  private:
    std::shared_ptr<const char> token = std::make_shared<const char>(0);
};
