// The run report's section on the publisher pack: ads shown and analytics
// events written, by name.
#pragma once

namespace Engine {
class ReportWriter;
}

namespace Modules::Autoplay {

void WritePackReport(Engine::ReportWriter& report);

}  // namespace Modules::Autoplay
