import type { DictionaryShape } from "../../types";
import type { en } from "./en";

export const es: DictionaryShape<typeof en> = {
  auth: {
    login: {
      title: "Inicia sesión en Zuvo Terminal",
      emailOption: "Iniciar sesión con correo",
      hideEmail: "Ocultar inicio con correo",
      emailLabel: "Correo electrónico",
      passwordLabel: "Contraseña",
      showPassword: "Mostrar contraseña",
      hidePassword: "Ocultar contraseña",
      forgot: "¿Olvidaste tu contraseña?",
      submit: "Iniciar sesión",
      errEmailInvalid: "Introduce un correo electrónico válido",
      errPasswordRequired: "La contraseña es obligatoria",
      noAccount: "¿No tienes cuenta?",
      createOne: "Crea una",
    },
    social: {
      desktopBadge: "App de escritorio",
      close: "Cerrar",
    },
    register: {
      title: "Crea tu cuenta",
      emailOption: "Registrarse con correo",
      nameLabel: "Nombre (opcional)",
      passwordHint: "Al menos 8 caracteres",
      confirmLabel: "Confirmar contraseña",
      errEmailInvalid: "Introduce un correo electrónico válido",
      errPasswordShort: "La contraseña debe tener al menos 8 caracteres",
      errPasswordsMismatch: "Las contraseñas no coinciden",
      submit: "Crear cuenta",
      haveAccount: "¿Ya tienes cuenta?",
      signIn: "Inicia sesión",
    },
    forgot: {
      title: "Restablece tu contraseña",
      subtitle: "Introduce tu correo y te enviaremos un enlace para restablecer tu contraseña.",
      submit: "Enviar enlace",
      sent: "Revisa tu correo para ver el enlace de restablecimiento.",
      back: "Volver a iniciar sesión",
      remember: "¿Recuerdas tu contraseña?",
      signIn: "Inicia sesión",
    },
  },
  welcome: {
    terms: "Condiciones de uso",
    privacy: "Política de privacidad",
  },
  addEmail: {
    prompt: "Añade un correo electrónico para poder recuperar tu cuenta.",
    placeholder: "tu@ejemplo.com",
    save: "Guardar",
    later: "Más tarde",
    saved: "Revisa tu bandeja de entrada para confirmar tu correo.",
    taken: "Ese correo ya tiene una cuenta. Inicia sesión con él y vincula Apple en Ajustes.",
    error: "No se pudo guardar tu correo. Inténtalo de nuevo.",
    dismiss: "Cerrar",
  },
};
