#include "ui/requests.h"

namespace korva::ui {

namespace {
Requests *g_answerer = nullptr;
} // namespace

Requests &requests()
{
    Q_ASSERT_X(g_answerer, "ui::requests", "no answerer set (app::installRequests)");
    return *g_answerer;
}

void setRequests(Requests *answerer)
{
    g_answerer = answerer;
}

} // namespace korva::ui
