#pragma once

#include <vector>

namespace engine {

class KeypadDelegate;

// Delivers the back and menu keys to every registered receiver, in order of registration.
// Receivers may register or unregister while a key is delivered.
class KeypadDispatcher {
public:
    void addDelegate(KeypadDelegate* delegate);
    void removeDelegate(KeypadDelegate* delegate);
    void removeAllDelegates() { delegates_.clear(); }
    bool hasDelegate(const KeypadDelegate* delegate) const;

    void dispatchBackKey();
    void dispatchMenuKey();

private:
    template <typename Call>
    void dispatch(Call call);

    std::vector<KeypadDelegate*> delegates_;
};

}  // namespace engine
