// Composites that carry pictures: OffscreenComposite with its own off-screen
// grafmap and port that the game draws into, and the panels sized to one
// archive picture that a press and a release over them fire.
#pragma once

#include "graphics/grafmap.h"
#include "graphics/grafport.h"
#include "toolkit/vx_composite.h"

#include <cstdint>
#include <memory>

class Picture;
class SafePicture;

class OffscreenComposite : public VXComposite {
  public:
    // A grafmap of width x height, or of the PCX file's extent with its
    // picture decoded into it. A file that cannot be read as a PCX picture
    // gives a black grafmap of width x height.
    OffscreenComposite(int32_t width, int32_t height, const char* pcxFileName = nullptr);
    ~OffscreenComposite() override;

    // The grafmap's pixels, then the children over them.
    void draw(const Rect& area) override;
    // Copies the whole area to the window (the middle of a larger grafmap);
    // the Rect is not used.
    virtual void flushRect(const Rect& unused, int32_t mode);

    // The composite's port current (mode 0): drawing goes off-screen. The
    // caller selects its previous port again.
    void selectPort();
    grafport* offscreenPort() { return &port; }
    const grafmap& offscreenMap() const { return map; }

  private:
    grafport port{};
    grafmap map{};
};

// The press protocol of the panels: no pressed look, the callback fires on a
// release while the press is still inside.
class PicturePanelBase : public VXComposite {
  public:
    ~PicturePanelBase() override;
    int32_t handleEvent(const InputEvent& event) override;
    void pointerEnter() override;
    void pointerLeave() override;
    void cancelGrab() override;

    bool isPressed() const { return pressed != 0; }
    bool isArmed() const { return armed != 0; }

  protected:
    explicit PicturePanelBase(Picture* owned);
    // What a pointer change does while the panel is not armed.
    virtual void idlePointer(bool entered) = 0;

    std::unique_ptr<Picture> image;
    uint8_t pressed = 0;
    uint8_t armed = 0;
};

class PicturePanel : public PicturePanelBase {
  public:
    PicturePanel(ResourceFile* archive, int32_t tagHandle, uint16_t id);

    // The picture at the corner, then the children.
    void draw(const Rect& area) override;
    Picture* picture() { return image.get(); }
    // A copy of part r of the picture, owned by the caller.
    Picture* subPicture(const Rect& r);

  protected:
    explicit PicturePanel(Picture* owned);
    void idlePointer(bool) override {}
};

// The picture's pixels are read from the archive at each draw.
class LazyPicturePanel : public PicturePanel {
  public:
    static constexpr int32_t bandRows = 16;
    LazyPicturePanel(ResourceFile* archive, int32_t tagHandle, uint16_t id);
};

class PictureButtonPanel : public PicturePanelBase {
  public:
    PictureButtonPanel(ResourceFile* archive, int32_t tagHandle, uint16_t id);

    // The picture with transfer mode 32, then the children.
    void draw(const Rect& area) override;
    // The flag alone, nothing drawn.
    void setPressed() { pressed = 1; }
    void clearPressed() { pressed = 0; }

  protected:
    void idlePointer(bool entered) override;
};
