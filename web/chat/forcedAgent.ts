// A caller that wants the next message answered by one agent leaves it here; the chat store takes it
// as it sends, and only while it is fresh, so a stale choice never steers a later message.
export function forceNextAgent(agent: string): void {
  window.__zuvoForceAgent = agent;
  window.__zuvoForceAgentTs = Date.now();
}
