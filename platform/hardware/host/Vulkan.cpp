/*
 * Looks up every Vulkan entry point through dlopen, lists the physical devices, and builds the few
 * objects needed to render off screen on one of them. The static Open() fills a VulkanInstance and
 * describes each device; the instance is handed to the Vulkan object only when all of that has
 * succeeded, so a non-null m_instance means usable functions. A test then runs Open(index),
 * CreateImage and CreateRenderTarget in that order, each returning null on failure. The results
 * hold plain pointers to the OpenDevice, so they must be destroyed before it, and it before the
 * Vulkan object whose library it calls.
 */
#include "Vulkan.h"

#include <dlfcn.h>

#include <cstring>

#define VK_NO_PROTOTYPES
#include <vulkan/vulkan.h>

namespace platform::host {

// The loader library and the instance functions the program calls.
class VulkanInstance {
public:
    // Closed last: the function pointers below lead into this library and dangle once it is
    // unloaded.
    void* library = nullptr;
    VkInstance instance = VK_NULL_HANDLE;
    // Tells whether the loader, not a particular device, offers Vulkan 1.1. It decides the version
    // asked for at instance creation and whether Describe uses getProperties2.
    bool version11 = false;
    PFN_vkGetInstanceProcAddr getInstanceProcAddr = nullptr;
    PFN_vkDestroyInstance destroyInstance = nullptr;
    PFN_vkEnumeratePhysicalDevices enumeratePhysicalDevices = nullptr;
    PFN_vkGetPhysicalDeviceProperties getProperties = nullptr;
    // Optional, unlike the other device queries: it is null on a 1.0 loader, and Describe then
    // leaves out the UUIDs and the PCI address.
    PFN_vkGetPhysicalDeviceProperties2 getProperties2 = nullptr;
    PFN_vkGetPhysicalDeviceFormatProperties getFormatProperties = nullptr;
    PFN_vkGetPhysicalDeviceQueueFamilyProperties getQueueFamilies = nullptr;
    PFN_vkGetPhysicalDeviceMemoryProperties getMemoryProperties = nullptr;
    PFN_vkEnumerateDeviceExtensionProperties enumerateDeviceExtensions = nullptr;
    PFN_vkCreateDevice createDevice = nullptr;
    PFN_vkGetDeviceProcAddr getDeviceProcAddr = nullptr;
    // Handles owned by the instance, so they need no destroying. Their order matches
    // Vulkan::Devices(), which lets one index serve for both.
    std::vector<VkPhysicalDevice> physicalDevices;

    // Also cleans up after an Open() that gave up halfway: either part may be missing, and each is
    // released only if it was obtained. The instance must go while the library is still loaded,
    // because destroyInstance is code reached through it.
    ~VulkanInstance() {
        if (instance != VK_NULL_HANDLE && destroyInstance) {
            destroyInstance(instance, nullptr);
        }
        if (library) {
            dlclose(library);
        }
    }

    // Gives null for a name the loader doesn't know, so callers test the result before use. While
    // `instance` is null only the global functions can be found, such as vkCreateInstance. The
    // cast is unchecked: F has to be the function type that belongs to `name`.
    template <typename F>
    F Load(const char* name) const {
        return reinterpret_cast<F>(getInstanceProcAddr(instance, name));
    }
};

namespace {

// One match is enough, so a caller passes the component orders it regards as equal: a device that
// renders to B5G6R5 but not to R5G6B5 still counts as able to render 16-bit colour.
bool CanRenderTo(const VulkanInstance& vk, VkPhysicalDevice device,
                 std::initializer_list<VkFormat> formats) {
    for (VkFormat format : formats) {
        VkFormatProperties properties{};
        vk.getFormatProperties(device, format, &properties);
        // Only optimal tiling counts, the tiling CreateImage uses too; a format that is renderable
        // with linear tiling alone is reported as not renderable.
        if (properties.optimalTilingFeatures & VK_FORMAT_FEATURE_COLOR_ATTACHMENT_BIT) {
            return true;
        }
    }
    return false;
}

// Asks twice, first for the count and then for the entries. A failed count reads as "not
// supported", so the caller merely goes without the extension.
bool HasExtension(const VulkanInstance& vk, VkPhysicalDevice device, const char* name) {
    std::uint32_t count = 0;
    if (vk.enumerateDeviceExtensions(device, nullptr, &count, nullptr) != VK_SUCCESS) {
        return false;
    }
    // Entries start zeroed: if the second call fills fewer than `count`, the rest have empty names
    // and match nothing.
    std::vector<VkExtensionProperties> extensions(count);
    vk.enumerateDeviceExtensions(device, nullptr, &count, extensions.data());
    for (const auto& extension : extensions) {
        if (std::strcmp(extension.extensionName, name) == 0) {
            return true;
        }
    }
    return false;
}

// Fields that can't be found out keep their defaults: zeroed UUIDs and no PCI address.
VulkanDeviceInfo Describe(const VulkanInstance& vk, VkPhysicalDevice device) {
    VulkanDeviceInfo info;
    VkPhysicalDeviceProperties properties{};
    vk.getProperties(device, &properties);
    info.name = properties.deviceName;
    info.vendorId = properties.vendorID;
    info.deviceId = properties.deviceID;
    info.cpu = properties.deviceType == VK_PHYSICAL_DEVICE_TYPE_CPU;
    // A bit mask in which each bit's value is the sample count it stands for: 5 (1 + 4) means 1
    // and 4 samples.
    info.colorSampleCounts = properties.limits.framebufferColorSampleCounts;
    info.renders16 =
        CanRenderTo(vk, device, {VK_FORMAT_R5G6B5_UNORM_PACK16, VK_FORMAT_B5G6R5_UNORM_PACK16});
    info.renders24 = CanRenderTo(vk, device, {VK_FORMAT_R8G8B8_UNORM, VK_FORMAT_B8G8R8_UNORM});
    info.renders32 = CanRenderTo(vk, device, {VK_FORMAT_R8G8B8A8_UNORM, VK_FORMAT_B8G8R8A8_UNORM});

    if (vk.getProperties2 && vk.version11) {
        VkPhysicalDevicePCIBusInfoPropertiesEXT pci{};
        pci.sType = VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_PCI_BUS_INFO_PROPERTIES_EXT;
        // The PCI structure may be chained only for a device that has the extension. Without this
        // test its zeros could pass for a real address, 0:0:0.0.
        const bool hasPci = HasExtension(vk, device, VK_EXT_PCI_BUS_INFO_EXTENSION_NAME);
        VkPhysicalDeviceIDProperties ids{};
        ids.sType = VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_ID_PROPERTIES;
        // One query fills the whole chain: properties2 leads to ids, and ids to pci when it is
        // wanted. All three are locals that must stay alive until the call returns.
        ids.pNext = hasPci ? &pci : nullptr;
        VkPhysicalDeviceProperties2 properties2{};
        properties2.sType = VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_PROPERTIES_2;
        properties2.pNext = &ids;
        vk.getProperties2(device, &properties2);
        std::memcpy(info.deviceUuid.data(), ids.deviceUUID, 16);
        std::memcpy(info.driverUuid.data(), ids.driverUUID, 16);
        if (hasPci) {
            info.pci = PciAddress{pci.pciDomain, pci.pciBus, pci.pciDevice, pci.pciFunction};
        }
    }
    return info;
}

}  // namespace

// Never returns null: on any failure the caller gets an object with no devices, and the local
// VulkanInstance cleans up whatever had been opened.
std::shared_ptr<Vulkan> Vulkan::Open() {
    // The constructor is private, so std::make_shared could not call it.
    std::shared_ptr<Vulkan> vulkan(new Vulkan());
    auto vk = std::make_unique<VulkanInstance>();
    vk->library = dlopen("libvulkan.so.1", RTLD_NOW | RTLD_LOCAL);
    if (!vk->library) {
        return vulkan;
    }
    void* symbol = dlsym(vk->library, "vkGetInstanceProcAddr");
    // Copies the bits because C++ doesn't guarantee a cast from an object pointer to a function
    // pointer. A symbol that wasn't found arrives as null and is caught by the next test.
    std::memcpy(&vk->getInstanceProcAddr, &symbol, sizeof symbol);
    if (!vk->getInstanceProcAddr) {
        return vulkan;
    }
    auto createInstance = vk->Load<PFN_vkCreateInstance>("vkCreateInstance");
    auto enumerateVersion = vk->Load<PFN_vkEnumerateInstanceVersion>("vkEnumerateInstanceVersion");
    // A 1.0 loader has no vkEnumerateInstanceVersion, so its absence itself means 1.0 and this
    // starting value stands.
    std::uint32_t version = VK_API_VERSION_1_0;
    if (enumerateVersion) {
        enumerateVersion(&version);
    }
    vk->version11 = version >= VK_API_VERSION_1_1;

    VkApplicationInfo application{};
    application.sType = VK_STRUCTURE_TYPE_APPLICATION_INFO;
    application.pApplicationName = "Config";
    application.applicationVersion = 1;
    // A 1.0 implementation may refuse an instance that asks for a higher version, so 1.1 is
    // requested only where it is offered. A loader at 1.3 is asked for 1.1, one at 1.0 for 1.0.
    application.apiVersion = vk->version11 ? VK_API_VERSION_1_1 : VK_API_VERSION_1_0;
    VkInstanceCreateInfo create{};
    create.sType = VK_STRUCTURE_TYPE_INSTANCE_CREATE_INFO;
    create.pApplicationInfo = &application;
    if (!createInstance || createInstance(&create, nullptr, &vk->instance) != VK_SUCCESS) {
        // The handle's content is not to be relied on after a failure; null keeps the destructor
        // from destroying it.
        vk->instance = VK_NULL_HANDLE;
        return vulkan;
    }
    vk->destroyInstance = vk->Load<PFN_vkDestroyInstance>("vkDestroyInstance");
    vk->enumeratePhysicalDevices =
        vk->Load<PFN_vkEnumeratePhysicalDevices>("vkEnumeratePhysicalDevices");
    vk->getProperties =
        vk->Load<PFN_vkGetPhysicalDeviceProperties>("vkGetPhysicalDeviceProperties");
    vk->getProperties2 =
        vk->Load<PFN_vkGetPhysicalDeviceProperties2>("vkGetPhysicalDeviceProperties2");
    vk->getFormatProperties =
        vk->Load<PFN_vkGetPhysicalDeviceFormatProperties>("vkGetPhysicalDeviceFormatProperties");
    vk->getQueueFamilies = vk->Load<PFN_vkGetPhysicalDeviceQueueFamilyProperties>(
        "vkGetPhysicalDeviceQueueFamilyProperties");
    vk->getMemoryProperties =
        vk->Load<PFN_vkGetPhysicalDeviceMemoryProperties>("vkGetPhysicalDeviceMemoryProperties");
    vk->enumerateDeviceExtensions =
        vk->Load<PFN_vkEnumerateDeviceExtensionProperties>("vkEnumerateDeviceExtensionProperties");
    vk->createDevice = vk->Load<PFN_vkCreateDevice>("vkCreateDevice");
    vk->getDeviceProcAddr = vk->Load<PFN_vkGetDeviceProcAddr>("vkGetDeviceProcAddr");
    // getProperties2 is left out of this test because Describe can do without it. The others are
    // called later without a further check.
    if (!vk->enumeratePhysicalDevices || !vk->getProperties || !vk->getFormatProperties ||
        !vk->getQueueFamilies || !vk->getMemoryProperties || !vk->enumerateDeviceExtensions ||
        !vk->createDevice || !vk->getDeviceProcAddr) {
        return vulkan;
    }

    std::uint32_t count = 0;
    // A failure or a count of zero leaves the list empty but still keeps the instance; Open(index)
    // then refuses every index.
    if (vk->enumeratePhysicalDevices(vk->instance, &count, nullptr) == VK_SUCCESS && count > 0) {
        vk->physicalDevices.resize(count);
        vk->enumeratePhysicalDevices(vk->instance, &count, vk->physicalDevices.data());
        // The second call writes back how many handles it filled in, which may be fewer than were
        // announced; the surplus null handles are cut off before Describe sees them.
        vk->physicalDevices.resize(count);
    }
    for (VkPhysicalDevice device : vk->physicalDevices) {
        vulkan->m_devices.push_back(Describe(*vk, device));
    }
    // Comes last, so that no early return above can leave a partly loaded instance behind.
    vulkan->m_instance = std::move(vk);
    return vulkan;
}

// Defined here because the header only declares VulkanInstance, and destroying the unique_ptr
// needs the complete type.
Vulkan::~Vulkan() = default;

// ---- The rendering test's steps -------------------------------------------------------------

class Vulkan::OpenDevice {
public:
    VkPhysicalDevice physical = VK_NULL_HANDLE;
    VkDevice device = VK_NULL_HANDLE;
    PFN_vkDestroyDevice destroyDevice = nullptr;
    PFN_vkCreateImage createImage = nullptr;
    PFN_vkDestroyImage destroyImage = nullptr;
    PFN_vkGetImageMemoryRequirements memoryRequirements = nullptr;
    PFN_vkAllocateMemory allocateMemory = nullptr;
    PFN_vkFreeMemory freeMemory = nullptr;
    PFN_vkBindImageMemory bindImageMemory = nullptr;
    PFN_vkCreateImageView createImageView = nullptr;
    PFN_vkDestroyImageView destroyImageView = nullptr;
    PFN_vkCreateRenderPass createRenderPass = nullptr;
    PFN_vkDestroyRenderPass destroyRenderPass = nullptr;
    PFN_vkCreateFramebuffer createFramebuffer = nullptr;
    PFN_vkDestroyFramebuffer destroyFramebuffer = nullptr;
    // Read once when the device is opened; CreateImage searches it for a memory type.
    VkPhysicalDeviceMemoryProperties memory{};

    // Runs for half-opened devices too, so it must cope with a device that was never created.
    ~OpenDevice() {
        if (device != VK_NULL_HANDLE && destroyDevice) {
            destroyDevice(device, nullptr);
        }
    }
};

namespace {

// Destroys one of a device's Vulkan objects with `destroy`, when it was made.
template <class Handle, class Destroy>
void DestroyMade(VkDevice device, Destroy destroy, Handle handle) {
    if (handle != VK_NULL_HANDLE) {
        destroy(device, handle, nullptr);
    }
}

}  // namespace

class Vulkan::Image {
public:
    // Not owned, and read by the destructor without a null check: it has to be set before anything
    // can fail, and the device must outlive the image.
    OpenDevice* owner = nullptr;
    VkImage image = VK_NULL_HANDLE;
    VkDeviceMemory memory = VK_NULL_HANDLE;

    // The image goes before the memory it is bound to. Either may still be null if CreateImage
    // stopped early.
    ~Image() {
        DestroyMade(owner->device, owner->destroyImage, image);
        DestroyMade(owner->device, owner->freeMemory, memory);
    }
};

class Vulkan::RenderTarget {
public:
    OpenDevice* owner = nullptr;
    VkImageView view = VK_NULL_HANDLE;
    VkRenderPass renderPass = VK_NULL_HANDLE;
    VkFramebuffer framebuffer = VK_NULL_HANDLE;

    // Reverse order of creation: the framebuffer was made from the render pass and the view, so it
    // goes first.
    ~RenderTarget() {
        DestroyMade(owner->device, owner->destroyFramebuffer, framebuffer);
        DestroyMade(owner->device, owner->destroyRenderPass, renderPass);
        DestroyMade(owner->device, owner->destroyImageView, view);
    }
};

// The three deleters live here because the header leaves these types incomplete; `delete` needs
// their full definitions to run the destructors.
void Vulkan::Deleter::operator()(OpenDevice* device) const {
    delete device;
}
void Vulkan::Deleter::operator()(Image* image) const {
    delete image;
}
void Vulkan::Deleter::operator()(RenderTarget* target) const {
    delete target;
}

namespace {
// Vulkan requires every implementation to support this format as an optimally tiled colour
// attachment. The image, its view and the render pass must all agree on it.
constexpr VkFormat kTestFormat = VK_FORMAT_R8G8B8A8_UNORM;
constexpr std::uint32_t kTestSize = 64;

// Like VulkanInstance::Load, but the functions found belong to this one device and must not be
// called with another.
template <typename F>
F LoadDevice(PFN_vkGetDeviceProcAddr get, VkDevice device, const char* name) {
    return reinterpret_cast<F>(get(device, name));
}
}  // namespace

// Returns null for an index out of range, a device without a graphics queue, or a failed creation.
// Every early return destroys `opened`, and with it the logical device if one was made.
Vulkan::Held<Vulkan::OpenDevice> Vulkan::Open(std::size_t index) {
    if (!m_instance || index >= m_instance->physicalDevices.size()) {
        return nullptr;
    }
    const VulkanInstance& vk = *m_instance;
    Held<OpenDevice> opened(new OpenDevice());
    opened->physical = vk.physicalDevices[index];

    std::uint32_t familyCount = 0;
    vk.getQueueFamilies(opened->physical, &familyCount, nullptr);
    std::vector<VkQueueFamilyProperties> families(familyCount);
    vk.getQueueFamilies(opened->physical, &familyCount, families.data());
    // Takes the first family that can do graphics: if family 0 offers only transfer and family 1
    // graphics, the result is 1.
    std::optional<std::uint32_t> graphicsFamily;
    for (std::uint32_t i = 0; i < familyCount; ++i) {
        if (families[i].queueFlags & VK_QUEUE_GRAPHICS_BIT) {
            graphicsFamily = i;
            break;
        }
    }
    if (!graphicsFamily) {
        return nullptr;
    }
    // The create structures point to this value and to each other, so they all have to live until
    // createDevice returns.
    const float priority = 1.0f;
    VkDeviceQueueCreateInfo queue{};
    queue.sType = VK_STRUCTURE_TYPE_DEVICE_QUEUE_CREATE_INFO;
    queue.queueFamilyIndex = *graphicsFamily;
    queue.queueCount = 1;
    queue.pQueuePriorities = &priority;
    VkDeviceCreateInfo create{};
    create.sType = VK_STRUCTURE_TYPE_DEVICE_CREATE_INFO;
    create.queueCreateInfoCount = 1;
    create.pQueueCreateInfos = &queue;
    if (vk.createDevice(opened->physical, &create, nullptr, &opened->device) != VK_SUCCESS) {
        opened->device = VK_NULL_HANDLE;
        return nullptr;
    }
    const auto get = vk.getDeviceProcAddr;
    const VkDevice device = opened->device;
    opened->destroyDevice = LoadDevice<PFN_vkDestroyDevice>(get, device, "vkDestroyDevice");
    opened->createImage = LoadDevice<PFN_vkCreateImage>(get, device, "vkCreateImage");
    opened->destroyImage = LoadDevice<PFN_vkDestroyImage>(get, device, "vkDestroyImage");
    opened->memoryRequirements =
        LoadDevice<PFN_vkGetImageMemoryRequirements>(get, device, "vkGetImageMemoryRequirements");
    opened->allocateMemory = LoadDevice<PFN_vkAllocateMemory>(get, device, "vkAllocateMemory");
    opened->freeMemory = LoadDevice<PFN_vkFreeMemory>(get, device, "vkFreeMemory");
    opened->bindImageMemory = LoadDevice<PFN_vkBindImageMemory>(get, device, "vkBindImageMemory");
    opened->createImageView = LoadDevice<PFN_vkCreateImageView>(get, device, "vkCreateImageView");
    opened->destroyImageView =
        LoadDevice<PFN_vkDestroyImageView>(get, device, "vkDestroyImageView");
    opened->createRenderPass =
        LoadDevice<PFN_vkCreateRenderPass>(get, device, "vkCreateRenderPass");
    opened->destroyRenderPass =
        LoadDevice<PFN_vkDestroyRenderPass>(get, device, "vkDestroyRenderPass");
    opened->createFramebuffer =
        LoadDevice<PFN_vkCreateFramebuffer>(get, device, "vkCreateFramebuffer");
    opened->destroyFramebuffer =
        LoadDevice<PFN_vkDestroyFramebuffer>(get, device, "vkDestroyFramebuffer");
    vk.getMemoryProperties(opened->physical, &opened->memory);
    // Checked once here so that CreateImage, CreateRenderTarget and the destructors can call these
    // functions without testing them.
    if (!opened->destroyDevice || !opened->createImage || !opened->destroyImage ||
        !opened->memoryRequirements || !opened->allocateMemory || !opened->freeMemory ||
        !opened->bindImageMemory || !opened->createImageView || !opened->destroyImageView ||
        !opened->createRenderPass || !opened->destroyRenderPass || !opened->createFramebuffer ||
        !opened->destroyFramebuffer) {
        return nullptr;
    }
    return opened;
}

// Makes the image, then finds, allocates and binds its memory; the size and the permitted memory
// types are known only once the image exists. Each handle goes straight into `made`, so a failure
// at any step releases the earlier ones.
Vulkan::Held<Vulkan::Image> Vulkan::CreateImage(OpenDevice& device) {
    Held<Image> made(new Image());
    made->owner = &device;
    VkImageCreateInfo create{};
    create.sType = VK_STRUCTURE_TYPE_IMAGE_CREATE_INFO;
    create.imageType = VK_IMAGE_TYPE_2D;
    create.format = kTestFormat;
    create.extent = {kTestSize, kTestSize, 1};
    create.mipLevels = 1;
    create.arrayLayers = 1;
    create.samples = VK_SAMPLE_COUNT_1_BIT;
    create.tiling = VK_IMAGE_TILING_OPTIMAL;
    // Colour attachment is the only use allowed, which is all that CreateRenderTarget needs;
    // copying the pixels out would take a further usage flag.
    create.usage = VK_IMAGE_USAGE_COLOR_ATTACHMENT_BIT;
    create.sharingMode = VK_SHARING_MODE_EXCLUSIVE;
    create.initialLayout = VK_IMAGE_LAYOUT_UNDEFINED;
    if (device.createImage(device.device, &create, nullptr, &made->image) != VK_SUCCESS) {
        made->image = VK_NULL_HANDLE;
        return nullptr;
    }
    VkMemoryRequirements requirements{};
    device.memoryRequirements(device.device, made->image, &requirements);
    // Bit i of memoryTypeBits permits memory type i, so bits 1100 (binary) select type 2. The
    // first permitted type will do, with no demand on its properties, since the memory is never
    // mapped here. Vulkan has at most 32 types, which keeps the shift within range.
    std::optional<std::uint32_t> type;
    for (std::uint32_t i = 0; i < device.memory.memoryTypeCount; ++i) {
        if (requirements.memoryTypeBits & (1u << i)) {
            type = i;
            break;
        }
    }
    if (!type) {
        return nullptr;
    }
    VkMemoryAllocateInfo allocate{};
    allocate.sType = VK_STRUCTURE_TYPE_MEMORY_ALLOCATE_INFO;
    allocate.allocationSize = requirements.size;
    allocate.memoryTypeIndex = *type;
    if (device.allocateMemory(device.device, &allocate, nullptr, &made->memory) != VK_SUCCESS) {
        made->memory = VK_NULL_HANDLE;
        return nullptr;
    }
    if (device.bindImageMemory(device.device, made->image, made->memory, 0) != VK_SUCCESS) {
        return nullptr;
    }
    return made;
}

// Builds the view, the render pass and the framebuffer that joins them. `image` has to stay alive
// as long as the result, which keeps a view of it but no ownership.
Vulkan::Held<Vulkan::RenderTarget> Vulkan::CreateRenderTarget(OpenDevice& device, Image& image) {
    Held<RenderTarget> made(new RenderTarget());
    made->owner = &device;
    VkImageViewCreateInfo view{};
    view.sType = VK_STRUCTURE_TYPE_IMAGE_VIEW_CREATE_INFO;
    view.image = image.image;
    view.viewType = VK_IMAGE_VIEW_TYPE_2D;
    view.format = kTestFormat;
    // The colour aspect, one mip level from level 0 and one layer from layer 0: the whole of the
    // image CreateImage makes.
    view.subresourceRange = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 1, 0, 1};
    if (device.createImageView(device.device, &view, nullptr, &made->view) != VK_SUCCESS) {
        made->view = VK_NULL_HANDLE;
        return nullptr;
    }
    VkAttachmentDescription attachment{};
    attachment.format = kTestFormat;
    attachment.samples = VK_SAMPLE_COUNT_1_BIT;
    attachment.loadOp = VK_ATTACHMENT_LOAD_OP_CLEAR;
    attachment.storeOp = VK_ATTACHMENT_STORE_OP_STORE;
    attachment.stencilLoadOp = VK_ATTACHMENT_LOAD_OP_DONT_CARE;
    attachment.stencilStoreOp = VK_ATTACHMENT_STORE_OP_DONT_CARE;
    // An undefined starting layout lets the old contents be discarded, which suits a new image
    // that is cleared on load anyway.
    attachment.initialLayout = VK_IMAGE_LAYOUT_UNDEFINED;
    attachment.finalLayout = VK_IMAGE_LAYOUT_COLOR_ATTACHMENT_OPTIMAL;
    // The 0 is an index into pass.pAttachments, where the single attachment stands.
    VkAttachmentReference reference{0, VK_IMAGE_LAYOUT_COLOR_ATTACHMENT_OPTIMAL};
    VkSubpassDescription subpass{};
    subpass.pipelineBindPoint = VK_PIPELINE_BIND_POINT_GRAPHICS;
    subpass.colorAttachmentCount = 1;
    subpass.pColorAttachments = &reference;
    VkRenderPassCreateInfo pass{};
    pass.sType = VK_STRUCTURE_TYPE_RENDER_PASS_CREATE_INFO;
    pass.attachmentCount = 1;
    pass.pAttachments = &attachment;
    pass.subpassCount = 1;
    pass.pSubpasses = &subpass;
    if (device.createRenderPass(device.device, &pass, nullptr, &made->renderPass) != VK_SUCCESS) {
        made->renderPass = VK_NULL_HANDLE;
        return nullptr;
    }
    VkFramebufferCreateInfo framebuffer{};
    framebuffer.sType = VK_STRUCTURE_TYPE_FRAMEBUFFER_CREATE_INFO;
    // The framebuffer has to fit this pass: one attachment, with the same format and sample count,
    // and a size no larger than the image's.
    framebuffer.renderPass = made->renderPass;
    framebuffer.attachmentCount = 1;
    framebuffer.pAttachments = &made->view;
    framebuffer.width = kTestSize;
    framebuffer.height = kTestSize;
    framebuffer.layers = 1;
    if (device.createFramebuffer(device.device, &framebuffer, nullptr, &made->framebuffer) !=
        VK_SUCCESS) {
        made->framebuffer = VK_NULL_HANDLE;
        return nullptr;
    }
    return made;
}

}  // namespace platform::host
