#pragma once
// The maximum content rating of the ads a request configuration allows.
enum class AdContentRating { General, ParentalGuidance, Teen, MatureAudience };
