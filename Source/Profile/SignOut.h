#pragma once

// Signs the user out, in this order: the analytics profile signs off and
// records "loginOut"; the stored user and the customer-service account are
// removed; the push tag and alias are cleared; a new sign-in screen becomes
// the window's root, which releases the tab bar with every screen in it; the
// messaging client logs out, unbinding the device's push token, and its
// automatic log-in is switched off.
//
// The messaging log-out ends the local session whatever the service answers
// and waits at most the client's time-out, turning the run loop meanwhile, so
// no network means a bounded wait, never a hang. Whoever calls this from a
// screen of the tab bar must hold that screen until it returns.
void signOutToSignIn();
