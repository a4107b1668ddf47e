#pragma once

#include <optional>

namespace WindowRules {

// Pages of the wizard's inner stack, in their order.
enum class Page { Source = 0, Review = 1, Copy = 2, Report = 3 };

// The four navigation buttons and the page they leave shown.
struct Navigation
{
    bool settings = true;
    bool review = false;
    bool copy = false;
    bool report = false;
    Page page = Page::Source;

    bool operator==(const Navigation &) const = default;
};

enum class NavigationEvent { Reset, ShowReview, StartJob, AbortConfirmed, JobFinished, Restart, NewJob };

// What the navigation buttons and page become after an event; a button the
// event does not name keeps its state.
Navigation navigate(const Navigation &now, NavigationEvent event);

// Ctrl+N and Ctrl+O are refused while a job runs on the Copy page.
bool newAndOpenEnabled(int innerPageIndex);

} // namespace WindowRules
