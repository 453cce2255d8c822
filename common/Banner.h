// The banner that spins in over the board when a board without moves is re-dealt.
#pragma once

extern float bannerAngle;  // degrees; negative while hidden
extern float bannerScale;
extern float bannerAlpha;

void HideRedealBanner();   // at the start of every game
void StartRedealBanner();  // restarts the banner from its first frame
void DrawRedealBanner();   // one frame of the banner
