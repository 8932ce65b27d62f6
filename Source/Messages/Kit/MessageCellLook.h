#pragma once
#include <string>
#include <vector>

// The look of every message cell, set once by the chat screen and read by
// the cells (the kit's appearance settings): bubble pictures with their
// stretch caps (the points at the left and top that stay unstretched), the
// frames of the voice-playing picture, and the avatar's size and rounding.
struct MessageCellLook {
    std::string senderBubble;
    double senderLeftCap = 5;
    double senderTopCap = 35;
    std::string receiverBubble;
    double receiverLeftCap = 35;
    double receiverTopCap = 35;
    std::vector<std::string> senderVoiceFrames;
    std::vector<std::string> receiverVoiceFrames;
    double avatarSize = 40;
    double avatarCornerRadius = 0;

    // The process's look; a fresh process has the kit's defaults.
    static MessageCellLook& shared();
};
