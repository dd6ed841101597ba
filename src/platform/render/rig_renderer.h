// The hunter's rig as the player sees it: the current rifle's view model in the lower right
// (its own model, posed by its clips, with its own projection over the world), a muzzle flash
// after each shot, the scope overlay while the rifle is zoomed, and puffs where bullets strike
// (blood on a creature, dust on the ground or scenery). While the action camera follows a
// bullet the rifle and scope are hidden and the bullet itself is drawn. All of it is drawn from
// the rig's description (look/rig_look.h), which the kit gives when asked.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "platform/look/rig_look.h"
#include "platform/render/model_renderer.h"
#include "platform/render/part_batch.h"
#include "platform/render/render_service.h"
#include "platform/render/shader.h"

namespace rt::render {

// Where the rifle sits in the view: right of and below the eye, pointing a little inwards.
glm::mat4 RifleInView();

class RigRenderer : public Renderer {
 public:
  explicit RigRenderer(RenderService& service);
  ~RigRenderer() override;
  void Prepare(Engine& engine, const FrameView& view) override;
  void Draw(Pass pass, const FrameView& view) override;

  bool scopeShown() const { return look_.scope; }
  bool rifleShown() const { return rifle_->size() > 0; }
  bool flashShown() const { return flash_->size() > 0; }
  std::size_t puffParts() const { return puffs_->size(); }

 private:
  void PrepareRifle(const FrameView& view);
  void PreparePuffs(Engine& engine, const FrameView& view);
  const ModelShape& Shape(const ModelForm& model);
  std::unique_ptr<ShaderProgram> model_, scopeProgram_;
  GLuint emptyVao_ = 0;
  std::optional<PartBatch> rifle_, flash_, puffs_;
  std::unordered_map<const ModelForm*, ModelShape> shapes_;
  std::vector<glm::mat4> world_;
  const RigLook& look_;  // this frame's, as the render service read it with the view
  const void* lastRifle_ = nullptr;
  int lastShots_ = 0;
  double flashUntil_ = -1;
  std::uint32_t flashSeed_ = 0;
};

}  // namespace rt::render
