#pragma once
#include <memory>
#include "UI/ViewController.h"

// The investor's meetings tab; it gives itself its tab item when made.
class ConferenceVC : public ui::ViewController {
public:
    static std::shared_ptr<ConferenceVC> create();

protected:
    ConferenceVC();
};
