// Graphics: the forward renderer. Each frame it draws every enabled camera of the current
// scene in order of depth into the current display (or the camera's render texture),
// then the 2D layers (Graphics2D) over the screen.
//
// Per camera: clear, then the opaque pass (front to back by material), then the
// transparent pass sorted back to front with blending and without depth writes. Only
// active, enabled renderers on layers in the camera's culling mask and inside its view
// are drawn; back faces are culled (front faces wind clockwise, see Mesh). Material
// properties feed the shader uniforms of the same names, each texture's scale and offset
// as "<name>_ST"; a material without a shader draws with "Lit". The frame allocates
// nothing once the scene stops changing.
#pragma once

namespace engine {

class Camera;

class Graphics {
public:
    // Renders in the render phase and presents in the present phase of every frame, to
    // whatever display is current. Idempotent.
    static void Attach();
    static void Detach();

    // Draws one whole frame now (what the render phase does).
    static void RenderFrame();
    // Draws one camera now, into its target texture or the screen.
    static void Render(Camera& camera);

    struct Stats {
        int cameras = 0;
        int drawCalls = 0;
        long long triangles = 0;
    };
    static const Stats& lastFrame();
};

}  // namespace engine
