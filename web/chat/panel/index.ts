// The chat rail and its parts that other modules mount.
export { ChatComposer, type ChatComposerProps, COMPOSER_MAX_CHIPS } from "./ChatComposer";
export { ChatPanel } from "./ChatPanel";
export { MessageList, type MessageListProps } from "./MessageList";
